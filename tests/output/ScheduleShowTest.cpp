#include "ScheduleShow.h"
#include "EnvVar.h"
#include "OutputDevices.h"
#include "ProjectFile.h"
#include "TrackFixture.h"
#include "WavFile.h"

#include <QDir>
#include <QSignalSpy>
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
