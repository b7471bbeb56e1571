#include "ScheduleShow.h"
#include "EnvVar.h"
#include "OutputDevices.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "RigFixture.h"
#include "SacnTraffic.h"
#include "TrackFixture.h"
#include "UdpReceiver.h"
#include "WavFile.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A show of two effects, the second of `savedFrames` as the project is saved and opened, then
// written again with `playedFrames` while the show waits for its window, as when it is edited
// in the meantime: the runs read the effects as they play them.
struct PassCase {
    const char* what;
    int16_t savedFrames;
    int16_t playedFrames;
};

} // namespace

TEST(ScheduleShow, TellsTheEndOfEveryPassTheRunPlays) {
    const PassCase cases[] = {
        {"the effects as they were saved", 3, 3},
        {"the second effect shorter: no pass reaches the saved length", 3, 1},
        {"the second effect longer: a pass runs past the saved length twice", 2, 6},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        TrackFixture t;
        const EnvVar trace("LUMIVOR_PORT_TRACE", t.dir.path(QStringLiteral("trace.txt")));
        t.addToTrack(t.effect(QStringLiteral("a.eff"), 2), 2);
        t.addToTrack(t.effect(QStringLiteral("b.eff"), c.savedFrames), c.savedFrames);
        const QString project = t.dir.path(QStringLiteral("show.prj"));
        QString error;
        ASSERT_TRUE(saveProjectFile(project, ProjectData::fromState(t.state), &error));

        QStringList told;
        ScheduleShow show([&told](const QString& message) { told << message; });
        QSignalSpy passes(&show, &ScheduleShow::passEnded);
        QSignalSpy ended(&show, &ScheduleShow::runEnded);
        ShowRequest request{project, {}, 2};
        request.device.device = outputDeviceIndex(QLatin1String("lpt8"));
        request.device.intervalMs = 50;
        request.device.music = false;
        ASSERT_TRUE(show.prepare(request, &error)) << error.toStdString();
        t.effect(QStringLiteral("b.eff"), c.playedFrames);
        show.go();

        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(ended.first().first().toString(), QString());
        EXPECT_EQ(passes.count(), 2);
        EXPECT_EQ(told, QStringList());
    }
}

TEST(ScheduleShow, TellsOnceWhatIsWrongWithTheMusicAndPlaysWithoutIt) {
    struct Case {
        const char* what;
        QByteArray sidecar;
        bool music;       // the schedule's device takes the music along
        const char* told; // the one line told; none when empty
    };
    const Case cases[] = {
        {"music, no sound server", R"({"music": {"file": "song.wav", "offsetMs": 0}})", true,
         "Звук выводить некуда: нет ни звукового сервера, ни устройства. Показ идёт без музыки."},
        {"a damaged sidecar", "{\"music\":", true, "повреждён"},
        {"a damaged sidecar, the music left out", "{\"music\":", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackFixture t;
        const EnvVar trace("LUMIVOR_PORT_TRACE", t.dir.path(QStringLiteral("trace.txt")));
        // A machine without a sound server: none under the user's runtime folder, and the one
        // named does not exist.
        QDir().mkpath(t.dir.path(QStringLiteral("runtime")));
        const EnvVar runtime("XDG_RUNTIME_DIR", t.dir.path(QStringLiteral("runtime")));
        const EnvVar server("PULSE_SERVER",
                            QStringLiteral("unix:") + t.dir.path(QStringLiteral("runtime/none")));
        t.dir.write(QStringLiteral("song.wav"), encodeWav(QList<int16_t>(8000, 2000), 8000));
        t.dir.write(QStringLiteral("show.lumivor"), c.sidecar);
        t.addToTrack(t.effect(QStringLiteral("a.eff"), 2), 2);
        const QString project = t.dir.path(QStringLiteral("show.prj"));
        QString error;
        ASSERT_TRUE(saveProjectFile(project, ProjectData::fromState(t.state), &error));

        QStringList told;
        ScheduleShow show([&told](const QString& message) { told << message; });
        QSignalSpy ended(&show, &ScheduleShow::runEnded);
        ShowRequest request{project, {}, 1};
        request.device.device = outputDeviceIndex(QLatin1String("lpt8"));
        request.device.intervalMs = 50;
        request.device.music = c.music;
        ASSERT_TRUE(show.prepare(request, &error)) << error.toStdString();
        show.go();

        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(ended.first().first().toString(), QString());
        if (*c.told) {
            ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
            EXPECT_TRUE(told.first().contains(QString::fromUtf8(c.told)))
                << told.first().toStdString();
        } else {
            EXPECT_EQ(told, QStringList());
        }
    }
}

// A show of a front of 3 frames and a roof of 5 (channel 1 of frame f at f and 5 + f), each on
// the device its own file gives it, the schedule's board left aside: opened ahead of its window,
// nothing goes out until the window's start, then one run of both on the show's clock.
TEST(ScheduleShow, PlaysAShowOfSeveralProjectsEachPartOnItsOwnDeviceFromItsStart) {
    struct Case {
        const char* what;
        const char* roof;
        QStringList packets;
        const char* told; // the start of the one line told; none when empty
    };
    const QStringList end{"u1=0", "u2=0", "sync3", "u1=0", "u2=0"};
    const std::vector<Case> cases{
        {"two sACN universes, synchronised after every frame",
         R"({"kind": "sacn", "host": "127.0.0.1", "universe": 2})",
         QStringList{"u1=1", "u2=6", "sync3", "u1=2", "u2=7", "sync3", "u1=3", "u2=8", "sync3",
                     "u1=0", "u2=9", "sync3", "u2=10", "sync3"} +
             end,
         ""},
        {"the roof's controller not plugged in: the front plays on",
         R"({"kind": "com", "com": 5})",
         {"u1=1", "u1=2", "u1=3", "u1=0", "u1=0"},
         "Часть 2 («roof/roof.prj»): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigFixture fixture;
        UdpReceiver node;
        const TempDir& dir = fixture.track.dir;
        const EnvVar trace("LUMIVOR_PORT_TRACE", dir.path(QStringLiteral("trace.txt")));
        const EnvVar port("LUMIVOR_DMX_PORT", QString::number(node.port()));
        const EnvVar loopback("LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1"));
        const EnvVar com("LUMIVOR_COM5", dir.path(QStringLiteral("no-such-tty")));
        const EnvVar config("XDG_CONFIG_HOME", dir.path(QStringLiteral("config")));
        fixture.project(QStringLiteral("front.prj"), 3, 3,
                        [](int ch, int f) { return ch == 1 ? f : 0; });
        fixture.project(QStringLiteral("roof/roof.prj"), 3, 5,
                        [](int ch, int f) { return ch == 1 ? 5 + f : 0; });
        const QString rig = fixture.rig(QByteArray(R"({"intervalMs": 50, "parts": [
            {"project": "front.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 1}},
            {"project": "roof/roof.prj", "device": )") +
                                            c.roof + "}]}",
                                        QStringLiteral("show.RIG"));

        QStringList told;
        ScheduleShow show([&told](const QString& message) { told << message; });
        QSignalSpy first(&show, &ScheduleShow::firstFrame);
        QSignalSpy passes(&show, &ScheduleShow::passEnded);
        QSignalSpy ended(&show, &ScheduleShow::runEnded);
        ShowRequest request{rig, {}, 1};
        request.device.device = outputDeviceIndex(QLatin1String("lpt8"));
        request.device.intervalMs = 200;
        request.device.music = false;
        QString error;
        ASSERT_TRUE(show.prepare(request, &error)) << error.toStdString();
        // Ahead of the window the devices are open and dark: no frame before the start.
        QTest::qWait(300);
        EXPECT_TRUE(node.drain().empty());
        EXPECT_EQ(first.count(), 0);
        show.go();

        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(ended.first().first().toString(), QString());
        EXPECT_EQ(first.count(), 1);
        EXPECT_EQ(passes.count(), 1);
        const QStringList packets = sacnDescribed(node.drain());
        EXPECT_EQ(packets.mid(0, c.packets.size()), c.packets) << packets.join(u' ').toStdString();
        if (*c.told) {
            ASSERT_FALSE(told.isEmpty());
            EXPECT_TRUE(told.first().startsWith(QString::fromUtf8(c.told)))
                << told.first().toStdString();
        } else {
            EXPECT_EQ(told, QStringList());
        }
    }
}
