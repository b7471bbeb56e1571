#include "CommandLine.h"

#include "BeatsCommand.h"
#include "CliHelp.h"
#include "CliSupport.h"
#include "FirmwareCommand.h"
#include "InfoCommand.h"
#include "PatternCommands.h"
#include "PlayCommand.h"
#include "SceneCommands.h"
#include "ScheduleCommand.h"
#include "TestCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The order is the order of search in pictureBeside, so show.png wins over show.bmp. The entries
// are lower case to match the lowered suffix in startFiles.
const QStringList PictureSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("bmp")};

} // namespace

std::optional<int> runCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return std::nullopt;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString& verb = arguments.first();
    if (verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        out << cli::programHelp();
        return 0;
    }
    if (verb == QLatin1String("--version")) {
        out << "lumivor " << LUMIVOR_VERSION << "\n";
        return 0;
    }
    // Every verb answers its --help alike, whatever else stands on the line.
    if (const std::optional<QString> help = cli::verbHelp(verb);
        help && cli::asksForHelp(arguments.mid(1))) {
        out << *help;
        return 0;
    }
    if (verb == QLatin1String("firmware")) {
        return runFirmwareCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("play")) {
        return runPlayCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("test")) {
        return runTestCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("schedule")) {
        return runScheduleCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("render")) {
        return runRenderCommand(arguments.mid(1), out, err);
    }
    if (verb == QLatin1String("pattern")) {
        return runPatternCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("transform")) {
        return runTransformCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("beats")) {
        return runBeatsCommand(arguments.mid(1), out, err);
    }
    if (verb == QLatin1String("info")) {
        return runInfoCommand(arguments.mid(1), out, err);
    }
    if (startFiles(arguments)) {
        return std::nullopt;
    }
    return cli::usageError(QString(), verb.startsWith(u'-')
                                          ? QStringLiteral("неизвестный флаг «%1»").arg(verb)
                                          : QStringLiteral("неизвестный аргумент «%1»").arg(verb));
}

std::optional<StartFiles> startFiles(const QStringList& arguments) {
    StartFiles files;
    for (const QString& a : arguments) {
        const QString suffix = QFileInfo(a).suffix().toLower();
        QString* slot = nullptr;
        if (suffix == QLatin1String("prj")) {
            slot = &files.project;
        } else if (suffix == QLatin1String("eff")) {
            slot = &files.effect;
        } else if (suffix == QLatin1String("scn")) {
            slot = &files.scene;
        } else if (PictureSuffixes.contains(suffix)) {
            slot = &files.picture;
        }
        // A slot already filled means a second file of its kind, as in a.prj b.prj, and makes the
        // whole line invalid; so does a leading dash or another ending.
        if (a.startsWith(u'-') || !slot || !slot->isEmpty()) {
            return std::nullopt;
        }
        *slot = a;
    }
    if (!files.scene.isEmpty() && files.picture.isEmpty()) {
        files.picture = pictureBeside(files.scene);
    }
    return files;
}

QString pictureBeside(const QString& scene) {
    const QFileInfo info(scene);
    for (const QString& suffix : PictureSuffixes) {
        // completeBaseName drops just the last ending: show.v2.scn looks for show.v2.png first.
        const QString beside = info.dir().filePath(info.completeBaseName() + u'.' + suffix);
        if (QFileInfo::exists(beside)) {
            return beside;
        }
    }
    return {};
}
