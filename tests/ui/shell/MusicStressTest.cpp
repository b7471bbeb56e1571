#include "Effect.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "MainWindowParts.h"
#include "MusicDocument.h"
#include "MusicPlayer.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "SettingsSandbox.h"
#include "ShowMusic.h"
#include "TempDir.h"
#include "Track.h"
#include "WavFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sched.h>

#include <iostream>
#include <memory>

namespace {

// The music's file and offset: the beat marks the analysis adds in the background, at a moment
// of its own, are not what these tests are about.
std::optional<std::pair<QString, int>> fileAndOffset(const std::optional<ProjectMusic>& music) {
    if (!music) {
        return std::nullopt;
    }
    return std::pair{music->file, music->offsetMs};
}

constexpr const char* OnTwoCores = "LUMIVOR_STRESS_ON_TWO_CORES";

// Faults between threads showed on a machine of two cores and hid on one of many: where this one
// has more, the stress cases run once more in a process held to two of its cores.
void runAgainOnTwoCores() {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (qEnvironmentVariableIsSet(OnTwoCores) || sched_getaffinity(0, sizeof mine, &mine) != 0 ||
        CPU_COUNT(&mine) <= 2) {
        return;
    }
    QStringList cores;
    for (int c = 0; c < CPU_SETSIZE && cores.size() < 2; ++c) {
        if (CPU_ISSET(c, &mine)) {
            cores << QString::number(c);
        }
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(OnTwoCores), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("taskset"),
                {QStringLiteral("-c"), cores.join(u','), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()),
                          QString::fromLatin1(test->name()))});
    if (!child.waitForStarted(10000)) {
        std::cerr << "taskset cannot be run here: the run on two cores is left out\n";
        return;
    }
    ASSERT_TRUE(child.waitForFinished(100000)) << "the run on two cores did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the run on cores " << cores.join(u',').toStdString();
}

QByteArray tone(int seconds, int rate) {
    QList<int16_t> samples(qsizetype(seconds) * rate);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        samples[i] = int16_t((i % 100) * 300 - 15000);
    }
    return encodeWav(samples, rate);
}

} // namespace

// Projects with music, without it and with the music moved, opened one after another as fast as
// the events come, while the track's music player follows a running show.
TEST(MusicStress, SwitchingProjectsWhileTheMusicPlaysNeverHoldsTheWindow) {
    runAgainOnTwoCores();
    SettingsSandbox settings;
    MainWindowParts parts;
    MDIForm1& window = parts.window;
    TempDir& dir = parts.dir;
    QString error;
    const QString effect = dir.path(QStringLiteral("a.eff"));
    ASSERT_TRUE(writeEffectFile(effect, Effect(0, 50), &error));
    const QString songA = dir.write(QStringLiteral("a.wav"), tone(4, 22050));
    const QString songB = dir.write(QStringLiteral("b.wav"), tone(2, 8000));
    const std::optional<ProjectMusic> musics[] = {
        ProjectMusic{songA, 0}, std::nullopt, ProjectMusic{songA, 300}, ProjectMusic{songB, -200}};
    QStringList projects;
    for (const std::optional<ProjectMusic>& music : musics) {
        const QString prj = dir.path(QStringLiteral("show%1.prj").arg(projects.size()));
        ASSERT_TRUE(saveProjectFile(prj, ProjectData{0, {effect}, {effect}}, &error));
        ASSERT_TRUE(saveSidecar(prj, ProjectSidecar{music, {}}, &error));
        projects << prj;
    }
    ShowMusic& show = *window.track().m_music;
    int frame = 1;
    for (int k = 0; k < 3000; ++k) {
        ASSERT_TRUE(window.openProjectFile(projects[k % projects.size()]));
        show.frameShown(frame);
        frame = frame % 40 + 1;
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(parts.prompts.messages().empty());
    EXPECT_EQ(fileAndOffset(window.music().music()), fileAndOffset(musics[2999 % 4]));
    // The last music is worked out and played, all the same.
    if (!window.music().waveform()) {
        QSignalSpy ready(&window.music(), &MusicDocument::waveformReady);
        ASSERT_TRUE(ready.wait(10000));
    }
    ASSERT_NE(window.music().waveform(), nullptr);
    show.frameShown(1);
    QDeadlineTimer deadline(10000);
    while (!show.player().isPlaying() && !deadline.hasExpired()) {
        QTest::qWait(10);
    }
    EXPECT_TRUE(show.player().isPlaying());
    show.stop();
}

// The main window closed and gone while the waveform of its music is being decoded.
TEST(MusicStress, ClosingTheMainWindowWhileAWaveformIsDecoded) {
    runAgainOnTwoCores();
    SettingsSandbox settings;
    TempDir dir;
    const QString song = dir.write(QStringLiteral("long.wav"), tone(60, 44100));
    for (int k = 0; k < 30; ++k) {
        MainModule state;
        FakePrompts prompts;
        RecordingPortIo port;
        NoRegistry registry;
        auto window = std::make_unique<MDIForm1>(state, prompts, port, registry);
        window->show();
        window->project().setMusic(ProjectMusic{song, 0});
        window->track().m_music->frameShown(1);
        for (int e = 0; e < k % 4; ++e) {
            QCoreApplication::processEvents();
        }
        window->close();
        window.reset();
    }
    QCoreApplication::processEvents();
}
