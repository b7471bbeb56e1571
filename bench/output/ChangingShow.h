#pragma once

#include "Effect.h"
#include "MainModule.h"

#include <QTemporaryDir>

// A track of one effect of `frames` frames of 16 levels, every channel changing from frame to
// frame, in a folder of its own.
struct ChangingShow {
    QTemporaryDir dir;
    MainModule state;
    explicit ChangingShow(int frames) {
        state.ProjectType = 3;
        Effect effect(3, frames);
        for (int c = 1; c <= Effect::Channels; ++c) {
            for (int f = 1; f <= frames; ++f) {
                effect.setValue(c, f, static_cast<uint8_t>((c * f) % 16));
            }
        }
        QString error;
        state.TrackCount = 1;
        state.TrackPaths[1] = dir.filePath(QStringLiteral("show.eff"));
        state.TrackFrames = frames;
        writeEffectFile(state.TrackPaths[1], effect, &error);
    }
};
