#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct MainModule;

// A project as it is stored: the device type and the two lists of effect paths.
struct ProjectData {
    uint8_t type = 0;
    QStringList managerPaths;
    QStringList trackPaths;

    static ProjectData fromState(const MainModule& state);
    // Makes this the project in memory: the type, both lists with the names taken from the
    // paths, and a track total of 0 until the track's owner adds up the effects' frames.
    void applyTo(MainModule& state) const;

    // A path that does not start at the root names an effect from the project's folder, never
    // from the folder the program runs in. Projects travel between folders and machines while
    // their files hold full paths: an effect that is not where the project says is looked for
    // under the same name beside the project. A path from the root, or one in the other system's
    // form (with backslashes), that names nothing here is kept as it was stored.
    void findMovedEffects(const QString& projectFolder);

    bool operator==(const ProjectData&) const = default;
};

// The project file is lines ended by CR LF in the local 8-bit encoding: the type, the manager
// count and paths, the track count and paths. Counts are written with a blank on either side.
QByteArray encodeProject(const ProjectData& project);

// Reads the whole file before anything is used: a file that ends early, holds text where a
// number belongs, a count above 255 or an empty path gives nothing and a Russian text saying
// which line is wrong. Lines may end in CR LF, LF or CR; what follows the last track path is
// not read.
std::optional<ProjectData> decodeProject(const QByteArray& bytes, QString* error);
