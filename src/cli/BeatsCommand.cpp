#include "BeatsCommand.h"

#include "AudioFile.h"
#include "BeatMarks.h"
#include "BeatTracker.h"
#include "CliSupport.h"
#include "ProjectFile.h"
#include "ProjectSidecar.h"

#include <QTextStream>

namespace {

int refuse(QTextStream& err, QString reason) {
    err << "lumivor: " << reason.replace(u'\n', u' ') << "\n";
    return 1;
}

// The beats are found while the music is decoded, so the song is never held whole.
std::optional<std::vector<int>> findMusicBeats(const QString& file, QString* error) {
    BeatSearch search;
    if (!decodeAudioInto(file, search, nullptr, error)) {
        return std::nullopt;
    }
    return search.beats();
}

} // namespace

int runBeatsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    const QCommandLineOption findOption(QStringLiteral("find"), QStringLiteral("find the beats"));
    const QCommandLineOption csvOption(QStringLiteral("csv"), QStringLiteral("CSV"));
    parser.addOptions({findOption, csvOption});
    if (!cli::parse(parser, QStringLiteral("beats"), arguments)) {
        return cli::UsageError;
    }
    const QString project = parser.positionalArguments().first();
    const bool find = parser.isSet(findOption);
    const bool csv = parser.isSet(csvOption);
    QString error;
    if (!readProjectFile(project, &error)) {
        return refuse(err, error);
    }
    SidecarReading reading = readSidecar(project);
    if (!reading.problem.isEmpty()) {
        return refuse(err, reading.problem);
    }
    std::optional<ProjectMusic>& music = reading.sidecar.music;
    if (!music) {
        return refuse(err, QStringLiteral("У проекта %1 нет музыки.").arg(project));
    }
    if (find) {
        std::optional<std::vector<int>> found = findMusicBeats(music->file, &error);
        if (!found) {
            return refuse(err, error);
        }
        music->beats = std::move(*found);
        music->beatsCleared = music->beats.empty();
        if (!saveSidecar(project, reading.sidecar, &error)) {
            return refuse(err, error);
        }
    }
    if (csv) {
        out << "ms,frame\n";
    }
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
    for (const ShowBeat& beat : showBeats(music->beats, music->offsetMs)) {
        out << beat.ms << separator << beat.frame << "\n";
    }
    return 0;
}
