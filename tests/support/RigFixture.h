#pragma once

#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "TrackFixture.h"

#include <QDir>
#include <QFileInfo>

// Projects and a show of them written into one scratch folder, as a user lays them out.
struct RigFixture {
    TrackFixture track;

    // A project of `type` at `name` (its folder made), whose track is one effect of `frames`
    // frames, channel c of frame f at `fill(c, f)`.
    QString project(const QString& name, uint8_t type, int16_t frames,
                    const TrackFixture::Fill& fill = {}) {
        const QString path = track.dir.path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString effect = track.effect(name + QStringLiteral(".eff"), frames, fill, type);
        QString error;
        saveProjectFile(path, ProjectData{type, {effect}, {effect}}, &error);
        return path;
    }
    QString rig(const QByteArray& json, const QString& name = QStringLiteral("show.rig")) {
        return track.dir.write(name, json);
    }
};

// The two parts of the live runs' tests: 16-level projects of different lengths, the front's 3
// frames with channel 1 at 1, 2, 3 and the roof's 5 at 6..10.
struct FrontAndRoof {
    TrackFixture front;
    TrackFixture roof;

    FrontAndRoof() {
        front.state.ProjectType = 3;
        front.markedEffect(QStringLiteral("front.eff"), 3, 0);
        roof.state.ProjectType = 3;
        roof.markedEffect(QStringLiteral("roof.eff"), 5, 5);
    }
};
