#include "BeatsCommand.h"

#include "AudioFile.h"
#include "BeatMarks.h"
#include "BeatTracker.h"
#include "CliSupport.h"
#include "MainModule.h"
#include "ProjectDocument.h"

#include <QTextStream>

#include <algorithm>

namespace {

int refuse(QTextStream& err, QString reason) {
    err << "lumivor: " << reason.replace(u'\n', u' ') << "\n";
    return 1;
}

// The beats and bars are found while the music is decoded, so the song is never held whole.
bool findMusicBeats(ProjectMusic& music, QString* error) {
    BeatSearch search;
    if (!decodeAudioInto(music.file, search, nullptr, error)) {
        return false;
    }
    std::optional<FoundBeats> found = search.found();
    if (!found) {
        return false;
    }
    music.beats = std::move(found->beats);
    music.bars = std::move(found->bars);
    music.beatsCleared = music.beats.empty();
    return true;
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
    MainModule state;
    ProjectDocument document(state);
    QString error;
    QString notice;
    if (!document.open(project, &error, &notice)) {
        return refuse(err, error);
    }
    // A verb that went on without the music the user expects would list the wrong marks.
    if (!notice.isEmpty()) {
        return refuse(err, notice);
    }
    if (!document.music().music()) {
        return refuse(err, QStringLiteral("У проекта %1 нет музыки.").arg(project));
    }
    if (find) {
        ProjectMusic found = *document.music().music();
        if (!findMusicBeats(found, &error)) {
            return refuse(err, error);
        }
        document.setMusic(found);
        if (!document.save(project, &error)) {
            return refuse(err, error);
        }
    }
    const ProjectMusic& music = *document.music().music();
    if (csv) {
        out << "ms,frame,bar\n";
    }
    for (const ShowBeat& beat : showBeats(music.beats, music.offsetMs)) {
        if (csv) {
            // 1 on the first beat of a bar.
            const bool first = std::binary_search(music.bars.begin(), music.bars.end(),
                                                  int(beat.ms - music.offsetMs));
            out << beat.ms << ',' << beat.frame << ',' << (first ? 1 : 0) << "\n";
        } else {
            out << beat.ms << '\t' << beat.frame << "\n";
        }
    }
    return 0;
}
