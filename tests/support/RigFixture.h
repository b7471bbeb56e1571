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
