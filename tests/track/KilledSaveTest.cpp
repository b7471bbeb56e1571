// A save of a project killed at any moment: the next open finds the project file with the
// sidecar saved with it, the old pair or the new one, never one of each.
#include "MainModule.h"
#include "ProjectDocument.h"
#include "SavedVersions.h"
#include "TrackFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {
std::string describe(const std::optional<ProjectMusic>& music) {
    if (!music) {
        return "no music";
    }
    std::string text = QFileInfo(music->file).fileName().toStdString() + " from " +
                       std::to_string(music->offsetMs) + " ms, beats";
    for (const int beat : music->beats) {
        text += ' ' + std::to_string(beat);
    }
    return text;
}
} // namespace

TEST(KilledSave, AfterAKillAtAnyMomentTheProjectOpensWithTheSidecarSavedWithIt) {
    TrackFixture t;
    t.effect(QStringLiteral("a.eff"), 3);
    t.effect(QStringLiteral("b.eff"), 2);
    t.dir.write(QStringLiteral("a.wav"), "RIFF");
    t.dir.write(QStringLiteral("b.wav"), "RIFF");
    const std::vector<SavedVersion> versions = savedVersions(t.dir.path({}));
    const QString path = t.dir.path(QStringLiteral("SHOW.prj"));
    {
        MainModule state;
        ProjectDocument doc(state);
        doc.addToManager(versions[0].manager[0]);
        doc.setMusic(versions[0].music);
        QString error;
        ASSERT_TRUE(doc.save(path, &error)) << error.toStdString();
    }
    // The same kill points every run, spread over the first few dozen saves (a save takes a
    // millisecond or a few, most of it waiting for the disk), so they land at every step of one.
    std::mt19937 random(35);
    std::uniform_int_distribution<int> waitUs(0, 40000);
    std::set<int> found;
    constexpr int Kills = 120;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        child.start(QStringLiteral(PROJECT_SAVE_CHILD), {path});
        ASSERT_TRUE(child.waitForStarted());
        while (!child.canReadLine()) {
            ASSERT_TRUE(child.waitForReadyRead(20000)) << child.readAllStandardError().data();
        }
        ASSERT_EQ(child.readLine().trimmed(), "ready");
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs(random)));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().data();

        MainModule state;
        ProjectDocument doc(state);
        QString error;
        QString notice;
        ASSERT_TRUE(doc.open(path, &error, &notice)) << error.toStdString();
        EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        ASSERT_GE(state.ManagerCount, 1);
        ASSERT_LE(state.ManagerCount, int(versions.size()));
        const SavedVersion& version = versions[state.ManagerCount - 1];
        EXPECT_EQ(describe(doc.music().music()), describe(version.music))
            << "with the manager list of version " << int(state.ManagerCount);
        found.insert(state.ManagerCount);
    }
    // The kills fell after the first save too, not all while it was being written.
    EXPECT_GE(found.size(), 2u);
}
