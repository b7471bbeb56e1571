#include "ScheduleShow.h"
#include "EnvVar.h"
#include "OutputDevices.h"
#include "ProjectFile.h"
#include "TrackFixture.h"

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
