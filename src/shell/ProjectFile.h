#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

struct MainModule;

// A project as it is stored: the device type and the two lists of effect paths.
struct ProjectData {
    uint8_t type = 0;
    QStringList managerPaths;
    QStringList trackPaths;

    static ProjectData fromState(const MainModule& state);
};

// The project file is lines ended by CR LF in the local 8-bit encoding: the type, the manager
// count and paths, the track count and paths. Counts are written with a blank on either side.
QByteArray encodeProject(const ProjectData& project);

// Writes the file atomically; on failure `error` says why and any old file stays as it was.
bool saveProjectFile(const QString& path, const ProjectData& project, QString* error);
