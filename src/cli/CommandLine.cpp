#include "CommandLine.h"

#include "BeatsCommand.h"
#include "FirmwareCommand.h"
#include "InfoCommand.h"
#include "PlayCommand.h"
#include "SceneCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QStringList PictureSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("bmp")};

const char* const Usage =
    "Usage: lumivor [FILE.prj] [FILE.eff] [FILE.scn [PICTURE]] | VERB ...\n"
    "\n"
    "Without arguments Lumivor starts its main window.\n"
    "\n"
    "  FILE.prj     start the main window with that project open\n"
    "  FILE.eff     open that effect in the effects editor\n"
    "  FILE.scn [PICTURE]\n"
    "               open that scene in the scene editor, on PICTURE (.png,\n"
    "               .jpg, .bmp) or the picture of the same name beside it\n"
    "  info FILE.prj | FILE.scn | FILE.eff...\n"
    "               describe a project, a scene or effects\n"
    "  render FILE.scn -o OUT.png|OUT.jpg|OUT.bmp [--levels V1,...,V16]\n"
    "           [--grid] [--picture PICTURE]\n"
    "               draw a scene on its picture, optionally lit with one\n"
    "               frame\n"
    "  render FILE.prj FILE.scn -o OUT.gif|OUT.mp4 [--interval MS] [--grid]\n"
    "           [--from F] [--to F] [--picture PICTURE]\n"
    "               the track played on the scene, as an animated GIF or\n"
    "               (with ffmpeg installed) an MP4 video\n"
    "  firmware FILE.prj -o OUT.bin [--simple | --controller]\n"
    "           [--speed 20|10|5]\n"
    "               write the project's firmware image\n"
    "  play FILE.prj [--device lpt8|lpt16|com|sacn|artnet] [--repeat N | --loop]\n"
    "           [--interval MS] [--at HH:MM:SS] [--lpt-base 378|278]\n"
    "           [--com N] [--host HOST] [--universe N] [--address A]\n"
    "           [--priority P] [--quiet] [--timing-log FILE.csv] [--no-music]\n"
    "               send the track to a lamp board, a light controller or a DMX\n"
    "               node on the network\n"
    "  beats FILE.prj [--find] [--csv]\n"
    "               list the beats of the project's music (ms of the show and\n"
    "               track frame); --find analyses the music and keeps them\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n";

} // namespace

std::optional<int> runCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return std::nullopt;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString& verb = arguments.first();
    if (verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        out << Usage;
        return 0;
    }
    if (verb == QLatin1String("--version")) {
        out << "lumivor " << LUMIVOR_VERSION << "\n";
        return 0;
    }
    if (verb == QLatin1String("firmware")) {
        return runFirmwareCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("play")) {
        return runPlayCommand(arguments.mid(1));
    }
    if (verb == QLatin1String("render")) {
        return runRenderCommand(arguments.mid(1), out, err);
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
    err << "lumivor: unknown argument '" << verb << "' (try --help)\n";
    return 2;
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
        const QString beside = info.dir().filePath(info.completeBaseName() + u'.' + suffix);
        if (QFileInfo::exists(beside)) {
            return beside;
        }
    }
    return {};
}
