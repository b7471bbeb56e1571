#pragma once

#include "Effect.h"
#include "MainModule.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

// Effect files written into a scratch folder and laid on a track, as the track window would.
struct TrackFixture {
    using Fill = std::function<uint8_t(int channel, int frame)>;

    TempDir dir;
    MainModule state;
    ProjectDocument project{state};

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
    // Lays `path` at the end of the track as a project opened with it would: the document reads
    // the effect's frames from its file, and `frames` is what the test takes it to hold. A path
    // that names no file stands for an effect of `frames` frames whose file went away after the
    // project opened: it is written for the opening and taken away again.
    void addToTrack(const QString& path, int frames) {
        const bool gone = !QFileInfo::exists(path);
        QString error;
        if (gone) {
            EXPECT_TRUE(writeEffectFile(path, Effect(0, static_cast<int16_t>(frames)), &error));
        }
        ProjectData data = ProjectData::fromState(state);
        data.trackPaths << path;
        const int32_t before = state.TrackFrames;
        project.open(data);
        EXPECT_EQ(state.TrackFrames - before, frames) << path.toStdString();
        if (gone) {
            QFile::remove(path);
        }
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
