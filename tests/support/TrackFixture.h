#pragma once

#include "Effect.h"
#include "MainModule.h"
#include "TempDir.h"

#include <functional>

// Effect files written into a scratch folder and laid on a track, as the track window would.
struct TrackFixture {
    using Fill = std::function<uint8_t(int channel, int frame)>;

    TempDir dir;
    MainModule state;

    QString effect(const QString& name, int16_t frames, const Fill& fill = {}, uint8_t type = 0) {
        Effect e(type, frames);
        for (int c = 1; c <= Effect::Channels && fill; ++c) {
            for (int f = 1; f <= frames; ++f) {
                e.setValue(c, f, fill(c, f));
            }
        }
        QString error;
        const QString path = dir.path(name);
        writeEffectFile(path, e, &error);
        return path;
    }
    void addToTrack(const QString& path, int frames) {
        ++state.TrackCount;
        state.TrackPaths[state.TrackCount] = path;
        state.TrackNames[state.TrackCount] = fileNameOf(path);
        state.TrackFrames += frames;
    }
    // An effect whose channel 1 carries `mark` + frame number, so each frame tells where it
    // came from.
    QString markedEffect(const QString& name, int16_t frames, uint8_t mark) {
        const QString path =
            effect(name, frames, [mark](int c, int f) { return c == 1 ? mark + f : 0; });
        addToTrack(path, frames);
        return path;
    }
};
