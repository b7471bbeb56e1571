#include "CommandLine.h"

#include "FirmwareCommand.h"
#include "InfoCommand.h"
#include "PlayCommand.h"

#include <QTextStream>

namespace {

const char* const Usage = "Usage: lumivor [--help | --version | FILE.prj | info FILE.prj]\n"
                          "\n"
                          "Without arguments Lumivor starts its main window.\n"
                          "\n"
                          "  FILE.prj     start the main window with that project open\n"
                          "  info FILE.prj\n"
                          "               print the project's device, effects and track\n"
                          "  firmware FILE.prj -o OUT.bin [--simple | --controller]\n"
                          "           [--speed 20|10|5]\n"
                          "               write the project's firmware image\n"
                          "  play FILE.prj [--device lpt8|lpt16|com] [--repeat N | --loop]\n"
                          "           [--interval MS] [--at HH:MM:SS] [--lpt-base 378|278]\n"
                          "           [--com N]\n"
                          "               send the track to a lamp board or light controller\n"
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
    if (verb == QLatin1String("info")) {
        return runInfoCommand(arguments.mid(1), out, err);
    }
    if (!projectFileArgument(arguments).isEmpty()) {
        return std::nullopt;
    }
    err << "lumivor: unknown argument '" << verb << "' (try --help)\n";
    return 2;
}

QString projectFileArgument(const QStringList& arguments) {
    const bool project = arguments.size() == 1 && !arguments.first().startsWith(u'-') &&
                         arguments.first().endsWith(QLatin1String(".prj"), Qt::CaseInsensitive);
    return project ? arguments.first() : QString();
}
