#include "CommandLine.h"

#include <QTextStream>

namespace {

const char* const Usage = "Usage: lumivor [--help | --version]\n"
                          "\n"
                          "Without arguments Lumivor starts its main window.\n"
                          "\n"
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
    err << "lumivor: unknown argument '" << verb << "' (try --help)\n";
    return 2;
}
