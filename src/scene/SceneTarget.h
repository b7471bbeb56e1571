#pragma once

#include <array>
#include <cstdint>

// Where the players draw a frame: the scene editor implements it, tests record what arrives.
class SceneTarget {
public:
    using Frame = std::array<uint8_t, 16>; // brightness of channels 1..16

    virtual ~SceneTarget() = default;
    virtual void Rendering(const Frame& values) = 0;
};
