#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

struct ProgramRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Runs the real program built beside the test, without a display, as a user's shell would.
inline ProgramRun runLumivor(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor"), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}
