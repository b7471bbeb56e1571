// A video export ended from outside: by a signal the program catches, or killed outright. Either
// way no ffmpeg is left running, and no half-made OUT.mp4.part outlives the next export.
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "Scene.h"
#include "TrackFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// A process that is gone or a zombie nobody has reaped yet: either way it runs no more.
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && line[state] != 'Z';
}

bool within(int ms, const std::function<bool()>& condition) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (condition()) {
            return true;
        }
        QThread::msleep(20);
    }
    return condition();
}

class InterruptedVideo : public ::testing::Test {
protected:
    InterruptedVideo() {
        QDir().mkpath(t.dir.path(QStringLiteral("bin")));
        // An ffmpeg that starts its file, takes every frame it is given and, once the frames
        // stop, hangs on instead of ending.
        const QString ffmpeg =
            t.dir.write(QStringLiteral("bin/ffmpeg"), QStringLiteral("#!/bin/sh\n"
                                                                     "echo $$ > '%1'\n"
                                                                     "for last; do :; done\n"
                                                                     "echo partial > \"$last\"\n"
                                                                     "cat > /dev/null\n"
                                                                     "exec sleep 600\n")
                                                          .arg(pidFile())
                                                          .toUtf8());
        QFile::setPermissions(ffmpeg, QFile::permissions(ffmpeg) | QFileDevice::ExeOwner);
        Scene scene;
        scene.addPoint(0, QPoint(10, 10));
        sceneFile = t.dir.write(QStringLiteral("house.scn"), encodeScene(scene));
        // Long enough that no export ends before the test ends it.
        const QString effect = t.effect(QStringLiteral("long.eff"), 32000, {}, 3);
        QString error;
        saveProjectFile(project(), ProjectData{3, {effect}, {effect}}, &error);
    }
    QString pidFile() const { return t.dir.path(QStringLiteral("ffmpeg.pid")); }
    QString project() const { return t.dir.path(QStringLiteral("show.prj")); }
    QString video() const { return t.dir.path(QStringLiteral("show.mp4")); }
    QString part() const { return video() + QStringLiteral(".part"); }
    qint64 ffmpegPid() const {
        return QFile::exists(pidFile()) ? TempDir::read(pidFile()).trimmed().toLongLong() : 0;
    }

    // Starts an export and waits until ffmpeg is writing its file.
    void start(QProcess& program) {
        QFile::remove(pidFile());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("PATH"),
                   t.dir.path(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        program.setProcessEnvironment(env);
        program.start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor"),
            {QStringLiteral("render"), project(), sceneFile, QStringLiteral("-o"), video()});
        ASSERT_TRUE(within(10000, [&] { return ffmpegPid() > 0 && QFile::exists(part()); }));
    }

    TrackFixture t;
    QString sceneFile;
};

} // namespace

TEST_F(InterruptedVideo, ACaughtSignalEndsFfmpegAndTakesThePartAway) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess program;
        start(program);
        const qint64 ffmpeg = ffmpegPid();
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_TRUE(program.readAllStandardError().contains("экспорт прерван"));
        EXPECT_FALSE(QFile::exists(part()));
        EXPECT_FALSE(QFile::exists(video()));
        EXPECT_TRUE(within(5000, [&] { return !running(ffmpeg); }));
        if (running(ffmpeg)) {
            ::kill(static_cast<pid_t>(ffmpeg), SIGKILL);
        }
    }
}

TEST_F(InterruptedVideo, AKilledExportTakesItsFfmpegAlongAndTheNextOneClearsThePart) {
    QProcess killed;
    start(killed);
    const qint64 ffmpeg = ffmpegPid();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
    EXPECT_TRUE(within(5000, [&] { return !running(ffmpeg); }));
    if (running(ffmpeg)) {
        ::kill(static_cast<pid_t>(ffmpeg), SIGKILL);
    }
    EXPECT_TRUE(QFile::exists(part()));

    QProcess next;
    start(next);
    ::kill(static_cast<pid_t>(next.processId()), SIGTERM);
    ASSERT_TRUE(next.waitForFinished(10000));
    EXPECT_FALSE(QFile::exists(part()));
}
