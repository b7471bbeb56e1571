#include "InfoCommand.h"

#include "AudioFile.h"
#include "BeatTracker.h"
#include "ChannelNames.h"
#include "CliSupport.h"
#include "EffectInfo.h"
#include "FseqCommand.h"
#include "MainModule.h"
#include "MusicText.h"
#include "NumberText.h"
#include "ProjectDocument.h"
#include "RigDocument.h"
#include "RigInfo.h"
#include "SceneCommands.h"
#include "TrackModel.h"

#include <QTextStream>

#include <algorithm>

namespace {

// The music is an addition: whatever is wrong with it is told on `err`, and the project's own
// description stands.
void printMusicInfo(const ProjectDocument& project, QString notice, QTextStream& out,
                    QTextStream& err) {
    // The project did open, so its notice is only a warning, put on one line.
    if (!notice.isEmpty()) {
        err << "lumivor: " << notice.replace(u'\n', u' ') << "\n";
    }
    const std::optional<ProjectMusic>& music = project.music().music();
    if (!music || project.musicMissing()) {
        return;
    }
    // The header says how long the music is; decoding it would take longer than all the rest.
    QString error;
    const std::optional<AudioInfo> audio = readAudioInfo(music->file, &error);
    if (!audio) {
        err << "lumivor: " << error.replace(u'\n', u' ') << "\n";
        return;
    }
    out << QStringLiteral("Музыка: %1, %2, сдвиг %3 мс\n")
               .arg(fileNameOf(music->file), musicLengthText(audio->durationMs))
               .arg(music->offsetMs);
    // Without marks there is no tempo to tell, so the line is left out.
    if (!music->beats.empty()) {
        out << QStringLiteral("Удары: %1, темп %2 уд/мин\n")
                   .arg(music->beats.size())
                   .arg(oneDecimal(beatTempo(music->beats)));
    }
}

} // namespace

int runInfoCommand(const QStringList& given, QTextStream& out, QTextStream& err) {
    const QString verb = QStringLiteral("info");
    QCommandLineParser parser;
    if (!cli::parseFlags(parser, verb, given)) {
        return cli::UsageError;
    }
    const QStringList arguments = parser.positionalArguments();
    const auto endsWith = [](const char* extension) {
        return [extension](const QString& a) {
            return a.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
        };
    };
    if (!arguments.isEmpty() && std::all_of(arguments.begin(), arguments.end(), endsWith(".eff"))) {
        return printEffectInfo(arguments, out, err);
    }
    if (arguments.size() == 1 && endsWith(".scn")(arguments.first())) {
        return printSceneInfo(arguments.first(), out, err);
    }
    if (arguments.size() == 1 && endsWith(".fseq")(arguments.first())) {
        return printFseqInfo(arguments.first(), out, err);
    }
    if (arguments.size() == 1 && isRigFile(arguments.first())) {
        return printRigInfo(arguments.first(), out, err);
    }
    if (arguments.isEmpty()) {
        return cli::usageError(verb, QStringLiteral("нужен файл проекта или сцены либо файлы "
                                                    "эффектов"));
    }
    if (arguments.size() != 1) {
        return cli::usageError(verb,
                               QStringLiteral("лишний аргумент «%1»: описываются один проект, "
                                              "одна сцена или только эффекты")
                                   .arg(arguments[1]));
    }
    MainModule state;
    ProjectDocument project(state);
    QString error;
    QString notice;
    if (!project.open(arguments.first(), &error, &notice)) {
        err << "lumivor: " << QString(error).replace(u'\n', u' ') << "\n";
        return 1;
    }
    const TrackModel& track = project.track();

    out << projectInfoText(state.ProjectType).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        << "\n";
    if (!state.ChannelNames.isEmpty()) {
        out << QStringLiteral("Имена каналов:\n");
        for (int k = 1; k <= deviceType(state.ProjectType).channels; ++k) {
            out << channel_names::caption(state.ChannelNames, k) << "\n";
        }
    }
    out << QStringLiteral("Менеджер эффектов: %1\n").arg(state.ManagerCount);
    for (int k = 1; k <= state.ManagerCount; ++k) {
        out << state.ManagerNames[k] << "\n";
    }
    out << QStringLiteral("Трек: %1\n").arg(state.TrackCount);
    for (const TrackColumn& column : track.columns()) {
        out << column.label << "\t" << column.name << "\n";
    }
    out << QStringLiteral("Всего кадров: %1\n").arg(track.total());
    printMusicInfo(project, notice, out, err);
    return 0;
}
