#pragma once

#include "FileIo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The music of a project: an audio file and how much later than frame 1 it starts (earlier when
// negative), in milliseconds of the track at its normal speed. Its beat marks are times of the
// music itself, whole milliseconds, sorted: the offset moves them with it, and other music
// comes without them.
struct ProjectMusic {
    QString file;
    int offsetMs = 0;
    std::vector<int> beats = {};
    // No marks because the user took them all away (saved as "beats": []): the analysis leaves
    // such music as it is. Music without any "beats" key is the music the analysis marks.
    bool beatsCleared = false;
    // The marks that start a bar, as times among `beats` (saved as their indices, "bars"); a
    // bar whose mark was taken away or moved is no bar, until the mark comes back.
    std::vector<int> bars = {};

    // The marks of `bars` that are still marks, by their index in `beats`.
    std::vector<int> barIndices() const;

    bool awaitsBeats() const { return beats.empty() && !beatsCleared; }

    bool operator==(const ProjectMusic&) const = default;
};

// What a project holds beyond its project file, kept in SHOW.lumivor beside SHOW.prj so that the
// project file itself keeps the bytes other programs read. Keys this version does not know are
// carried through a save unchanged; each key it knows is one row of a table of readers and
// writers beside the codec, so a new kind of addition is a member here and a row there.
struct ProjectSidecar {
    std::optional<ProjectMusic> music;
    QJsonObject otherKeys;
    // The channels' names, channel 1 first (ChannelNames.h); none named when empty.
    QStringList channels = {};

    bool isEmpty() const { return !music && otherKeys.isEmpty() && channels.isEmpty(); }
    bool operator==(const ProjectSidecar&) const = default;
};

// SHOW.prj -> SHOW.lumivor, in the same folder.
QString sidecarPathFor(const QString& projectPath);

// The music's path is written relative to the project's folder when the audio lies in it or
// below it, so a show folder can be moved or copied whole; otherwise it is written in full.
QByteArray encodeSidecar(const ProjectSidecar& sidecar, const QString& projectFolder);
// Relative paths come back in full, against the project's folder. Text that is not a JSON
// object, or a music entry of the wrong shape (its beats included), gives nothing and a Russian
// reason.
std::optional<ProjectSidecar> decodeSidecar(const QByteArray& bytes, const QString& projectFolder,
                                            QString* error);
