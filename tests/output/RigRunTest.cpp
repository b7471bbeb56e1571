#include "EnvVar.h"
#include "Eventually.h"
#include "LiveRun.h"
#include "RecordingPortIo.h"
#include "RigFixture.h"
#include "SettingsSandbox.h"
#include "SlowLookUp.h"
#include "UdpReceiver.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The front and the roof, sent by sACN to a receiver of this machine.
class RigRunTest : public ::testing::Test, protected FrontAndRoof {
protected:
    void SetUp() override { show.intervalMs = 50; }
    static RigRunPart part(const TrackFixture& t, const char* device, int universe,
                           const char* name) {
        RigRunPart p{&t.state, {}, QString::fromUtf8(name)};
        p.device.device = outputDeviceIndex(QLatin1String(device));
        if (p.device.device == outputDeviceIndex(u"sacn")) {
            p.device.network.emplace();
            p.device.network->host = QStringLiteral("127.0.0.1");
            p.device.network->universe = universe;
        }
        return p;
    }

    LiveRunSettings show;
    RecordingPortIo port;
    SettingsSandbox sandbox;
    UdpReceiver receiver;
    EnvVar nodePort{"LUMIVOR_DMX_PORT", QString::number(receiver.port())};
    EnvVar loopbackOnly{"LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1")};
};
} // namespace

TEST_F(RigRunTest, RefusesARigThatCannotPlayNamingThePart) {
    TrackFixture empty;
    struct Case {
        const char* what;
        std::vector<RigRunPart> parts;
        int syncUniverse;
        const char* startsWith;
    };
    const std::vector<Case> cases{
        {"a device that does not play the type",
         {part(front, "sacn", 1, "Часть 1 («front.prj»)"),
          part(roof, "lpt8", 0, "Часть 2 («roof.prj»)")},
         0,
         "Часть 2 («roof.prj»): Трансляция невозможна"},
        {"a part with nothing to play",
         {part(empty, "com", 0, "Часть 1 («empty.prj»)"),
          part(roof, "sacn", 2, "Часть 2 («roof.prj»)")},
         0,
         "Часть 1 («empty.prj»): Трек пуст"},
        {"a synchronisation past the last universe",
         {part(front, "sacn", 1, "Часть 1 («front.prj»)"),
          part(roof, "sacn", 2, "Часть 2 («roof.prj»)")},
         64000,
         "Вселенная синхронизации"},
        {"no part at all", {}, 0, "В составе показа нет"},
    };
    for (const Case& c : cases) {
        LiveRun run(port);
        const std::optional<LiveRunProblem> problem = run.startRig(c.parts, show, c.syncUniverse);
        ASSERT_TRUE(problem) << c.what;
        EXPECT_TRUE(problem->text.startsWith(QString::fromUtf8(c.startsWith)))
            << c.what << ": " << problem->text.toStdString();
        EXPECT_EQ(run.state(), LiveRun::State::Stopped) << c.what;
    }
    EXPECT_TRUE(port.calls.empty());
    EXPECT_TRUE(receiver.drain().empty());
}

// Through the output thread: every frame of both universes and one synchronisation each, the
// front told dark when its track is over, and the end told once.
TEST_F(RigRunTest, PlaysEveryPartOnTheOutputThreadAndTellsEachPartsState) {
    LiveRun run(port);
    QStringList heard;
    QObject::connect(&run, &LiveRun::partChanged, [&](int part, const RigPartState& state) {
        heard << QStringLiteral("%1 %2").arg(part).arg(static_cast<int>(state.kind));
    });
    QSignalSpy ended(&run, &LiveRun::ended);
    QSignalSpy frames(&run, &LiveRun::frameShown);
    ASSERT_FALSE(run.startRig({part(front, "sacn", 1, "Часть 1 («front.prj»)"),
                               part(roof, "sacn", 2, "Часть 2 («roof.prj»)")},
                              show, 9));
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.first().first().toString(), QString());
    EXPECT_EQ(frames.size(), 5);
    using K = RigPartState::Kind;
    const auto said = [](int part, K kind) {
        return QStringLiteral("%1 %2").arg(part).arg(static_cast<int>(kind));
    };
    EXPECT_EQ(heard, QStringList({said(0, K::Playing), said(1, K::Playing), said(0, K::Dark)}));
    ASSERT_EQ(run.partStates().size(), 2u);
    EXPECT_EQ(run.partStates()[0].kind, K::Dark);

    int data = 0;
    int syncs = 0;
    for (const QByteArray& p : receiver.drain()) {
        if (p.size() == 49) {
            ++syncs;
            EXPECT_EQ(static_cast<uint8_t>(p[46]), 9);
        } else {
            ++data;
            EXPECT_EQ(static_cast<uint8_t>(p[110]), 9) << "every data packet waits for it";
        }
    }
    // Four frames of both, the roof's last alone, the stop steps' dark frame of both; then each
    // stream's end (a dark frame and three terminated packets).
    EXPECT_EQ(data, 4 * 2 + 1 + 2 + 2 * 4);
    EXPECT_EQ(syncs, 5 + 1);
}

TEST(LookUpWithoutWaiting, AnswersAtOnceWithWhatTheLastLookUpFound) {
    SlowLookUp nameServer;
    const HostLookUp lookUp = lookUpWithoutWaiting(nameServer.function());
    const HostAddresses first = lookUp(QStringLiteral("roof.local"));
    EXPECT_TRUE(first.addresses.empty());
    EXPECT_EQ(first.error, QStringLiteral("имя узла ещё ищется"));
    nameServer.release();
    ASSERT_EVENTUALLY(nameServer.answered(), 5000);
    ASSERT_EVENTUALLY(!lookUp(QStringLiteral("roof.local")).addresses.empty(), 5000);
}
