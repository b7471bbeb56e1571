#pragma once

#include "ProjectSidecar.h"

#include <QDir>
#include <QStringList>

#include <optional>
#include <vector>

// The versions of one project that the save-killing test saves in turn, in a folder that holds
// the effects and the music they name: each has a manager list of its own length, and its own
// music or none, so a project file found with the wrong sidecar shows.
struct SavedVersion {
    QStringList manager;
    std::optional<ProjectMusic> music;
};

inline std::vector<SavedVersion> savedVersions(const QString& folder) {
    const QDir dir(folder);
    const QString a = dir.filePath(QStringLiteral("a.eff"));
    const QString b = dir.filePath(QStringLiteral("b.eff"));
    return {
        {{a}, ProjectMusic{dir.filePath(QStringLiteral("a.wav")), 0, {100, 200}}},
        {{a, b}, ProjectMusic{dir.filePath(QStringLiteral("b.wav")), 500}},
        {{a, b, a}, std::nullopt},
    };
}
