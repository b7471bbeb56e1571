#include "LiveRun.h"
#include "EnvVar.h"
#include "Eventually.h"
#include "NetworkSettings.h"
#include "ProgramSettings.h"
#include "RecordingPortIo.h"
#include "SettingsSandbox.h"
#include "SlowLookUp.h"
#include "TrackFixture.h"
#include "UdpReceiver.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {
using Kind = LiveRunProblem::Kind;

// Two effects of 3 and 2 frames on the track, a port that records, a clock the test sets, and
// every signal of a run written down as it is heard.
class LiveRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lengths 3 and 2 make one pass five frames long; OnePass and the write counts below
        // rest on that sum.
        t.addToTrack(t.effect(QStringLiteral("a.eff"), 3), 3);
        t.addToTrack(t.effect(QStringLiteral("b.eff"), 2), 2);
    }
    LiveRunSettings on(const char* device, int intervalMs = 50) const {
        LiveRunSettings s;
        s.device = outputDeviceIndex(QLatin1String(device));
        s.intervalMs = intervalMs;
        return s;
    }
    // Has to be called before start(), since a signal emitted before its connection is lost. The
    // lambdas write into the fixture, which outlives a run declared in a test body.
    void listen(LiveRun& run) {
        QObject::connect(&run, &LiveRun::opened, [this] { heard << QStringLiteral("opened"); });
        QObject::connect(&run, &LiveRun::failed, [this] { heard << QStringLiteral("failed"); });
        QObject::connect(&run, &LiveRun::waiting, [this](const QTime& at, qint64 left) {
            heard << QStringLiteral("waiting %1 %2").arg(at.toString()).arg(left);
        });
        QObject::connect(&run, &LiveRun::started, [this] { heard << QStringLiteral("started"); });
        QObject::connect(&run, &LiveRun::frameShown, [this](const FrameValues&, int shown) {
            heard << QStringLiteral("frame %1").arg(shown);
        });
        QObject::connect(&run, &LiveRun::passFinished,
                         [this](int passes) { heard << QStringLiteral("pass %1").arg(passes); });
        QObject::connect(&run, &LiveRun::ended, [this](const QString& error) {
            heard << QStringLiteral("ended %1").arg(error);
        });
    }

    TrackFixture t;
    RecordingPortIo port;
    QDateTime now{QDate(2026, 3, 14), QTime(10, 0, 0)};
    // Reads now at each call, so a test that moves now moves the time the run sees.
    LiveRun::Clock clock = [this] { return now; };
    QStringList heard;
    SettingsSandbox sandbox;
};

const QStringList OnePass = {QStringLiteral("frame 1"), QStringLiteral("frame 2"),
                             QStringLiteral("frame 3"), QStringLiteral("frame 4"),
                             QStringLiteral("frame 5")};
} // namespace

TEST_F(LiveRunTest, RefusesWhatCannotRunAndTouchesNoDevice) {
    // Kept for this machine: fit for sACN, past the last universe of Art-Net.
    ASSERT_TRUE(saveNetworkSettings(*openProgramSettings(),
                                    {NetworkProtocol::Sacn, QStringLiteral("127.0.0.1"), 40000, 1,
                                     100, QStringLiteral("Lumivor")}));
    const auto network = [](int universe) {
        return [universe](LiveRunSettings& s) {
            // The optional must be filled before its members are set. Once filled it is used in
            // place of the kept settings: "artnet" is refused with the kept universe 40000 but
            // accepted with network(0).
            s.network.emplace();
            s.network->host = QStringLiteral("127.0.0.1");
            s.network->universe = universe;
        };
    };
    const auto interval = [](int ms) { return [ms](LiveRunSettings& s) { s.intervalMs = ms; }; };
    struct Case {
        const char* what;
        const char* device;
        uint8_t projectType;
        std::function<void(LiveRunSettings&)> change;
        // Empty means the run may start; otherwise the kind of refusal expected.
        std::optional<Kind> problem;
    };
    // Each row changes a valid 50 ms run. The row with both interval 70 and type 1 fixes the order
    // of the checks: two things are wrong, and Settings must win over DeviceMismatch.
    const Case cases[] = {
        {"lpt8 plays type 0", "lpt8", 0, {}, std::nullopt},
        {"every step of the speed slider", "lpt8", 0, interval(1000), std::nullopt},
        {"an interval between the steps", "lpt8", 0, interval(70), Kind::Settings},
        {"an interval below the slider", "lpt8", 0, interval(0), Kind::Settings},
        {"an interval above the slider", "lpt8", 0, interval(1050), Kind::Settings},
        {"no such device", "lpt8", 0, [](LiveRunSettings& s) { s.device = 5; }, Kind::Settings},
        {"no pass at all", "lpt8", 0,
         [](LiveRunSettings& s) {
             s.passes = {0, false};
         },
         Kind::Settings},
        {"endless whatever the count", "lpt8", 0,
         [](LiveRunSettings& s) {
             s.passes = {0, true};
         },
         std::nullopt},
        {"lpt8 and type 1", "lpt8", 1, {}, Kind::DeviceMismatch},
        {"lpt16 and type 2", "lpt16", 2, {}, Kind::DeviceMismatch},
        {"the controller and type 3", "com", 3, {}, std::nullopt},
        {"the settings come before the show", "lpt8", 1, interval(70), Kind::Settings},
        {"an empty track", "com", 0, [this](LiveRunSettings&) { t.state.TrackCount = 0; },
         Kind::EmptyTrack},
        {"sACN has no universe 0", "sacn", 0, network(0), Kind::Settings},
        {"the device, not the settings, says Art-Net", "artnet", 0, network(0), std::nullopt},
        {"a host that is no name", "sacn", 0,
         [](LiveRunSettings& s) {
             // Only the host is spoiled, by the space in it, so the refusal can come from nothing
             // else.
             s.network.emplace();
             s.network->host = QStringLiteral("node one");
         },
         Kind::Settings},
        {"kept settings fit for sACN", "sacn", 0, {}, std::nullopt},
        {"kept settings taken as Art-Net", "artnet", 0, {}, Kind::Settings},
    };
    for (const Case& c : cases) {
        // The empty-track row sets the count to 0 in the shared fixture rather than in its own
        // settings. Without saving and restoring it, the rows after it would be refused as empty
        // tracks.
        const uint8_t trackCount = t.state.TrackCount;
        t.state.ProjectType = c.projectType;
        LiveRunSettings settings = on(c.device);
        if (c.change) {
            c.change(settings);
        }
        const std::optional<LiveRunProblem> p = LiveRun::problem(t.state, settings);
        EXPECT_EQ(p.has_value(), c.problem.has_value()) << c.what;
        // Rows that may run are not started, because a start would reach the port and spoil the
        // final check. For the others start() must refuse with the very text that problem() gave.
        if (p && c.problem) {
            EXPECT_EQ(p->kind, *c.problem) << c.what;
            EXPECT_FALSE(p->text.isEmpty()) << c.what;

            LiveRun run(port);
            const std::optional<LiveRunProblem> refused = run.start(t.state, settings);
            ASSERT_TRUE(refused.has_value()) << c.what;
            EXPECT_EQ(refused->text, p->text) << c.what;
            EXPECT_EQ(run.state(), LiveRun::State::Stopped) << c.what;
        }
        t.state.TrackCount = trackCount;
    }
    // All refused runs shared this port, so one look at the end covers them all.
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(LiveRunTest, PlaysEveryPassAndReportsEachStepInOrder) {
    LiveRun run(port);
    listen(run);
    LiveRunSettings settings = on("lpt8");
    settings.passes = {2, false};
    // start() returns an optional problem, so false here means the run was accepted.
    ASSERT_FALSE(run.start(t.state, settings));
    EXPECT_EQ(run.state(), LiveRun::State::Connecting);
    // The run is still Connecting, so ended has not been emitted yet and a spy made now misses
    // nothing.
    QSignalSpy ended(&run, &LiveRun::ended);
    ASSERT_TRUE(ended.wait(5000));
    // The frame number starts again at 1 in the second pass, and a pass is reported after its last
    // frame. "ended " with nothing after the blank is an end without an error.
    const QStringList expected = QStringList{QStringLiteral("opened"), QStringLiteral("started")} +
                                 OnePass + QStringList{QStringLiteral("pass 1")} + OnePass +
                                 QStringList{QStringLiteral("pass 2"), QStringLiteral("ended ")};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(run.state(), LiveRun::State::Stopped);
    // Two passes of five frames give the 10. The other ten writes do not depend on frames: the
    // timed test below counts the same 5 + 5 with none played.
    EXPECT_EQ(port.writes().size(), 5u + 10u + 5u);
    // The figures stay as the run ended.
    EXPECT_EQ(run.progress().timing.framesSent, 10);
    EXPECT_EQ(run.progress().pass, 2);
}

TEST_F(LiveRunTest, TimedStartWaitsWithTheDeviceOpenUntilItsTime) {
    LiveRun run(port, nullptr, clock);
    listen(run);
    LiveRunSettings settings = on("lpt8", 1000); // no frame falls due while the test looks
    settings.startAt = QTime(10, 0, 5);
    ASSERT_FALSE(run.start(t.state, settings));
    EXPECT_TRUE(run.clockTimer()->isActive());
    ASSERT_EVENTUALLY(run.state() == LiveRun::State::Waiting, 5000);
    now = now.addSecs(3);
    run.clockTick();
    EXPECT_EQ(run.state(), LiveRun::State::Waiting);
    now = now.addMSecs(2200); // no look fell on the second itself
    run.clockTick();
    EXPECT_EQ(run.state(), LiveRun::State::Playing);
    EXPECT_FALSE(run.clockTimer()->isActive());
    run.stop();
    EXPECT_EQ(heard,
              QStringList({QStringLiteral("opened"), QStringLiteral("waiting 10:00:05 5"),
                           QStringLiteral("waiting 10:00:05 2"), QStringLiteral("started")}));
    EXPECT_EQ(port.writes().size(), 5u + 5u);
}

// The first frame follows the go by an interval, so the go is given that much ahead: the show's
// first frame falls on the time asked for.
TEST_F(LiveRunTest, TimedStartLetsGoOneIntervalAheadOfItsTime) {
    LiveRun run(port, nullptr, clock);
    LiveRunSettings settings = on("lpt8", 1000);
    settings.startAt = QTime(10, 0, 5);
    ASSERT_FALSE(run.start(t.state, settings));
    ASSERT_EVENTUALLY(run.state() == LiveRun::State::Waiting, 5000);
    now = QDateTime(now.date(), QTime(10, 0, 3, 999));
    run.clockTick();
    EXPECT_EQ(run.state(), LiveRun::State::Waiting);
    EXPECT_EQ(run.clockTimer()->interval(), 1);
    now = now.addMSecs(1);
    run.clockTick();
    EXPECT_EQ(run.state(), LiveRun::State::Playing);
    run.stop();
}

TEST_F(LiveRunTest, DeviceThatDoesNotOpenIsReportedOnceAndLeavesTheRunStopped) {
    // Every write fails from here on, which is how the device comes to be unopenable.
    port.writeResult = false;
    LiveRun run(port);
    listen(run);
    QSignalSpy failed(&run, &LiveRun::failed);
    // A device that fails is no refusal: start() accepts the run, and the failure follows as a
    // signal.
    ASSERT_FALSE(run.start(t.state, on("lpt8")));
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_FALSE(failed.first().first().toString().isEmpty());
    // Neither "opened" nor "ended" may go with the failure.
    EXPECT_EQ(heard, QStringList{QStringLiteral("failed")});
    EXPECT_EQ(run.state(), LiveRun::State::Stopped);
}

namespace {
// A node on this machine whose name the name server is slow to answer.
class LiveRunLookUp : public LiveRunTest {
protected:
    LiveRunSettings toSlowName() const {
        LiveRunSettings s = on("sacn");
        s.network.emplace();
        s.network->host = QStringLiteral("slow.example");
        return s;
    }
    SlowLookUp nameServer;
    UdpReceiver node;
    // Must be declared after node, because members are initialised in order and this one reads the
    // port of node.
    EnvVar nodePort{"LUMIVOR_DMX_PORT", QString::number(node.port())};
    EnvVar loopbackOnly{"LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1")};
};
} // namespace

TEST_F(LiveRunLookUp, StopWhileTheNameIsLookedUpDoesNotWaitForTheAnswer) {
    LiveRun run(port);
    run.setHostLookUp(nameServer.function());
    listen(run);
    ASSERT_FALSE(run.start(t.state, toSlowName()));
    run.stop();
    EXPECT_FALSE(nameServer.answered());
    EXPECT_EQ(run.state(), LiveRun::State::Stopped);

    // The answer comes late and goes unheard.
    nameServer.release();
    ASSERT_EVENTUALLY(nameServer.answered(), 5000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(u',').toStdString();
    EXPECT_TRUE(node.drain().empty());
}

TEST_F(LiveRunLookUp, StartTimeReachedWhileTheNameIsLookedUpStartsTheFramesOnOpening) {
    LiveRun run(port, nullptr, clock);
    run.setHostLookUp(nameServer.function());
    listen(run);
    LiveRunSettings settings = toSlowName();
    settings.startAt = QTime(10, 0, 2);
    ASSERT_FALSE(run.start(t.state, settings));
    // 10:00:03 is past the start at 10:00:02, but there is no open device to play to. The run
    // stays Connecting and its clock timer stops, as there is no time left to watch for.
    now = now.addSecs(3);
    run.clockTick();
    EXPECT_EQ(run.state(), LiveRun::State::Connecting);
    EXPECT_FALSE(run.clockTimer()->isActive());

    nameServer.release();
    QSignalSpy ended(&run, &LiveRun::ended);
    ASSERT_TRUE(ended.wait(5000));
    // No "waiting" is expected: the time has passed before the device opens, so "started" follows
    // "opened" directly.
    const QStringList expected = QStringList{QStringLiteral("opened"), QStringLiteral("started")} +
                                 OnePass +
                                 QStringList{QStringLiteral("pass 1"), QStringLiteral("ended ")};
    EXPECT_EQ(heard, expected);
    // The 4 are one dark frame and three farewells.
    EXPECT_EQ(node.drain().size(), 5u + 4u); // the frames, the dark frame and the farewells
}

TEST(ChannelTest, ClicksKeysAllAndDarkLightWhatTheTestSends) {
    const auto lit = [](std::initializer_list<int> channels, uint8_t level) {
        FrameValues v{};
        for (int c : channels) {
            v[size_t(c - 1)] = level;
        }
        return v;
    };
    ChannelTest test(8, 15);
    EXPECT_EQ(test.values(), lit({}, 15));
    test.step(1); // nothing lit: the first
    EXPECT_EQ(test.values(), lit({1}, 15));
    test.step(-1); // round from the first to the last of the eight
    EXPECT_EQ(test.litChannel(), 8);
    test.step(1);
    EXPECT_EQ(test.litChannel(), 1);
    test.toggle(5); // lights alone
    EXPECT_EQ(test.values(), lit({5}, 15));
    test.toggle(9); // no ninth channel in a project of eight
    EXPECT_EQ(test.values(), lit({5}, 15));
    test.toggle(5); // the second click darkens it
    EXPECT_EQ(test.values(), lit({}, 15));
    test.lightAll();
    EXPECT_EQ(test.values(), lit({1, 2, 3, 4, 5, 6, 7, 8}, 15));
    EXPECT_EQ(test.litChannel(), 0);
    test.toggle(3); // one of all goes dark
    EXPECT_FALSE(test.isLit(3));
    EXPECT_TRUE(test.isLit(4));
    test.step(1); // from the lowest lit
    EXPECT_EQ(test.values(), lit({2}, 15));
    test.darken();
    EXPECT_EQ(test.values(), lit({}, 15));

    ChannelTest dim(16, 7);
    dim.step(-1);
    EXPECT_EQ(dim.values(), lit({16}, 7));
}

TEST_F(LiveRunTest, AChannelTestSendsWhatItLightsUntilStoppedAndNeedsNoTrack) {
    t.state.ProjectType = 1;
    // The lpt8 board does not play a 16-channel project, test or no test.
    LiveRun run(port, nullptr, clock);
    const auto test = std::make_shared<ChannelTest>(16, 15);
    const std::optional<LiveRunProblem> refused = run.startTest(t.state, on("lpt8"), test);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, Kind::DeviceMismatch);
    EXPECT_TRUE(port.writes().empty());

    t.state.TrackCount = 0;
    listen(run);
    std::vector<FrameValues> sent;
    QObject::connect(&run, &LiveRun::frameShown,
                     [&sent](const FrameValues& v, int) { sent.push_back(v); });
    test->toggle(10);
    ASSERT_FALSE(run.startTest(t.state, on("lpt16"), test));
    ASSERT_EVENTUALLY(sent.size() >= 2, 5000);
    test->toggle(10);
    const size_t lit = sent.size();
    ASSERT_EVENTUALLY(sent.size() >= lit + 2, 5000);
    run.stop();
    EXPECT_EQ(sent.front()[9], 15);
    EXPECT_EQ(sent.back(), FrameValues{});
    EXPECT_FALSE(heard.contains(QStringLiteral("pass 1")));
    // The frames went out with the 16-channel sequence, and the stop steps darkened the board.
    const std::vector<std::pair<uint16_t, uint8_t>> writes = port.writes();
    const std::vector<std::pair<uint16_t, uint8_t>> reset = {
        {0x378, 0}, {0x37A, 2}, {0x378, 0}, {0x37A, 1}, {0x37A, 3}};
    ASSERT_GT(writes.size(), 10u);
    EXPECT_TRUE(std::equal(reset.begin(), reset.end(), writes.begin()));
    EXPECT_TRUE(std::equal(reset.rbegin(), reset.rend(), writes.rbegin()));
    EXPECT_EQ(writes[5], (std::pair<uint16_t, uint8_t>{0x378, 0}));
    EXPECT_EQ(writes[7], (std::pair<uint16_t, uint8_t>{0x378, 0x02})); // channel 10 is bit 1
}
