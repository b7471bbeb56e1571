#pragma once

#include "Effect.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

// The manager's preview of one effect: loaded whole at the start, one frame per tick, stopping
// by itself after the last frame. It plays only its own copy, so changes to the list or the
// project while it runs do not reach it.
class ManagerPreview {
public:
    // Loads the effect and starts; a file that cannot be read leaves the preview stopped and
    // says why in `error`.
    bool start(const QString& path, QString* error);
    void stop();
    // Shows the next frame; returns false when the effect is over and the preview has stopped,
    // in which case the counter and the boxes keep the last frame.
    bool tick();

    bool playing() const { return Playing; }
    int16_t framePos() const { return FramePos; }
    // The frame counter: the frame and the frame count, each with a leading blank, " 5/ 100".
    QString counterText() const;
    // The grey of each channel's indicator box for the frame shown: 16 times the brightness.
    std::array<QColor, Effect::Channels> boxColours() const;

private:
    bool Playing = false;
    int16_t FramePos = 0;
    int16_t EffectFrames = 0;
    Effect LoadedEffect;
};
