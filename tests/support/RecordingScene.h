#pragma once

#include "SceneTarget.h"

#include <vector>

// A scene that keeps every frame the players hand it, in order.
class RecordingScene : public SceneTarget {
public:
    void Rendering(const Frame& values) override { frames.push_back(values); }
    std::vector<Frame> frames;
};
