#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct RunResult {
    int status;
    QByteArray out;
    QByteArray err;
};

// Runs the real program without a display, as a user's shell would.
RunResult lumivor(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor"), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

TEST(CommandLine, HelpAndVersionWorkWithoutADisplay) {
    const RunResult help = lumivor({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: lumivor")) << help.out.constData();
    const RunResult version = lumivor({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QByteArray("lumivor 1.0.0\n"));
}

TEST(CommandLine, UnknownArgumentIsOneLineOnStderrAndStatusTwo) {
    const RunResult r = lumivor({QStringLiteral("--frobnicate")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.err.contains("--frobnicate"));
}
