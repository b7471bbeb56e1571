// The command line linked on its own, without the windows: if anything the verbs use needed Qt
// Widgets, this program would not link. The check runs it as a user's shell would.
#include "CommandLine.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return runCommandLine(arguments).value_or(2);
}
