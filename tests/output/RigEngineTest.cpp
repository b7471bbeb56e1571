#include "RigEngine.h"
#include "E131Packet.h"
#include "EnvVar.h"
#include "FrameEncoding.h"
#include "OutputDevices.h"
#include "Pty.h"
#include "RigFixture.h"
#include "UdpReceiver.h"

#include <gtest/gtest.h>

namespace {
using Kind = FrameEngine::Tick::Kind;
using State = RigPartState::Kind;

// What an E1.31 packet says, in few words: "u1 #3 =2 s7" is the data of universe 1, sequence 3,
// slot 1 at level 2 of 16, waiting for universe 7's synchronisation ("end" when terminated);
// "sync7 #3" is the synchronisation of universe 7.
QString described(const QByteArray& p) {
    const auto byte = [&p](int at) { return static_cast<uint8_t>(p[at]); };
    const auto word = [&](int at) { return byte(at) << 8 | byte(at + 1); };
    if (p.size() == 49 && word(18) == 0 && word(20) == 8 && word(42) == 1) {
        return QStringLiteral("sync%1 #%2").arg(word(45)).arg(byte(44));
    }
    if (p.size() != 638 || word(20) != 4) {
        return QStringLiteral("? ") + QString::fromLatin1(p.toHex(' '));
    }
    return QStringLiteral("u%1 #%2 =%3 s%4%5")
        .arg(word(113))
        .arg(byte(111))
        .arg(byte(126) / 17)
        .arg(word(109))
        .arg((byte(112) & 0x40) != 0 ? QStringLiteral(" end") : QString());
}

QStringList described(const std::vector<QByteArray>& packets) {
    QStringList lines;
    for (const QByteArray& p : packets) {
        lines << described(p);
    }
    return lines;
}

// The front and the roof, each sent to a universe of its own on a receiver of this machine.
class RigEngineTest : public ::testing::Test, protected FrontAndRoof {
protected:
    SinkMaker sacn(int universe, int syncUniverse) {
        return sacnTo(receiver, universe, syncUniverse);
    }
    static SinkMaker sacnTo(const UdpReceiver& to, int universe, int syncUniverse) {
        SinkSettings s;
        s.network.settings.host = QStringLiteral("127.0.0.1");
        s.network.settings.universe = universe;
        s.network.settings.syncUniverse = syncUniverse;
        s.network.syncsItself = false;
        s.network.cid = QByteArray(16, '\x22');
        s.network.port = to.port();
        s.network.loopbackOnly = true;
        return outputSinkMaker(outputDeviceIndex(u"sacn"), s);
    }
    static SinkMaker com(int port) {
        SinkSettings s;
        s.ComPort = port;
        return outputSinkMaker(outputDeviceIndex(u"com"), s);
    }
    static RigEnginePart part(const TrackFixture& t, SinkMaker sink, const char* name) {
        return {&t.state, sink, sink, QString::fromUtf8(name)};
    }
    // Ticks until the run ends, noting the frame counter and channel 1 of each frame told.
    static QStringList playToTheEnd(RigEngine& engine) {
        QStringList told;
        for (FrameEngine::Tick tick = engine.tick(); tick.kind == Kind::Frame;
             tick = engine.tick()) {
            told << QStringLiteral("%1:%2").arg(tick.FramesShown).arg(tick.values[0]);
        }
        return told;
    }

    UdpReceiver receiver;
};
} // namespace

// The show is as long as the roof; the front goes dark for the roof's last two frames of each
// pass, and every frame of both universes is held for one synchronisation that follows them.
TEST_F(RigEngineTest, TwoUniversesGoOutFrameByFrameEachFollowedByOneSynchronisation) {
    RigEngine engine({part(front, sacn(1, 7), "Часть 1 («front.prj»)"),
                      part(roof, sacn(2, 7), "Часть 2 («roof.prj»)")},
                     {2, false});
    ASSERT_TRUE(engine.open()) << engine.errorText().toStdString();
    const QStringList told = playToTheEnd(engine);
    EXPECT_EQ(engine.PassCount(), 2);
    engine.close();

    const QStringList onePass{"1:1", "2:2", "3:3", "4:0", "5:0"};
    EXPECT_EQ(told, onePass + onePass);
    const QStringList expected{
        // The first pass.
        "u1 #0 =1 s7", "u2 #0 =6 s7", "sync7 #0", //
        "u1 #1 =2 s7", "u2 #1 =7 s7", "sync7 #1", //
        "u1 #2 =3 s7", "u2 #2 =8 s7", "sync7 #2", //
        "u1 #3 =0 s7", "u2 #3 =9 s7", "sync7 #3", // the front's one dark frame
        "u2 #4 =10 s7", "sync7 #4",               //
        // The second: both begin again together.
        "u1 #4 =1 s7", "u2 #5 =6 s7", "sync7 #5", //
        "u1 #5 =2 s7", "u2 #6 =7 s7", "sync7 #6", //
        "u1 #6 =3 s7", "u2 #7 =8 s7", "sync7 #7", //
        "u1 #7 =0 s7", "u2 #8 =9 s7", "sync7 #8", //
        "u2 #9 =10 s7", "sync7 #9",               //
        // The stop steps: the dark frame of both, shown together, then each stream's end.
        "u1 #8 =0 s7", "u2 #10 =0 s7", "sync7 #10", //
        "u1 #9 =0 s7", "u1 #10 =0 s7 end", "u1 #11 =0 s7 end", "u1 #12 =0 s7 end", "u2 #11 =0 s7",
        "u2 #12 =0 s7 end", "u2 #13 =0 s7 end", "u2 #14 =0 s7 end"};
    EXPECT_EQ(described(receiver.drain()), expected);
}

// Receivers at two places each hear the synchronisation of every frame once, after their data.
TEST_F(RigEngineTest, EachPlaceOfTheUniversesGetsItsOwnSynchronisation) {
    UdpReceiver other;
    RigEngine engine({part(front, sacn(1, 7), "Часть 1 («front.prj»)"),
                      part(roof, sacnTo(other, 2, 7), "Часть 2 («roof.prj»)"),
                      part(front, sacn(3, 7), "Часть 3 («front.prj»)")},
                     {1, false});
    ASSERT_TRUE(engine.open());
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    EXPECT_EQ(described(receiver.drain()), QStringList({"u1 #0 =1 s7", "u3 #0 =1 s7", "sync7 #0",
                                                        "u1 #1 =2 s7", "u3 #1 =2 s7", "sync7 #1"}));
    EXPECT_EQ(described(other.drain()),
              QStringList({"u2 #0 =6 s7", "sync7 #0", "u2 #1 =7 s7", "sync7 #1"}));
}

// A controller that is not plugged in when the show starts: the run goes on without it, it is
// tried again every five seconds, and once in it shows the frame the others are at. Unplugged
// again, it is named again while the others play on.
TEST_F(RigEngineTest, ADeviceThatFailsIsNamedTriedAgainAndJoinsWhereTheShowIs) {
    TrackFixture longRoof;
    longRoof.state.ProjectType = 3;
    longRoof.markedEffect(QStringLiteral("roof.eff"), 12, 0);
    EnvVar absent("LUMIVOR_COM7", QStringLiteral("/nonexistent/ttyUSB7"));
    RigEngine::Clock::time_point now{};
    std::vector<std::pair<int, RigPartState>> changes;
    RigEngine engine(
        {part(front, sacn(1, 0), "Часть 1 («front.prj»)"),
         part(longRoof, com(7), "Часть 2 («roof.prj»)")},
        {1, false}, [&](int part, const RigPartState& state) { changes.emplace_back(part, state); },
        [&] { return now; });
    ASSERT_TRUE(engine.open()) << engine.errorText().toStdString();
    ASSERT_EQ(engine.partState(1).kind, State::Failed);
    const QString failure = engine.partState(1).text;
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Часть 2 («roof.prj»): ")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("COM 7"))) << failure.toStdString();
    EXPECT_EQ(engine.partState(0).kind, State::Playing);

    Pty line;
    EnvVar plugged("LUMIVOR_COM7", line.slavePath());
    for (int frame = 1; frame <= 3; ++frame) {
        now += std::chrono::seconds(2); // the try falls due after the third frame
        ASSERT_EQ(engine.tick().kind, Kind::Frame);
        EXPECT_EQ(engine.partState(1).kind, frame < 3 ? State::Failed : State::Playing) << frame;
    }
    EXPECT_TRUE(line.drain().isEmpty());
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    FrameValues fourth{};
    fourth[0] = 4;
    const SerialFrame sent = serialFrame(fourth);
    EXPECT_EQ(line.read(10).toHex(' '), QByteArray(sent.data(), sent.size()).toHex(' '));
    EXPECT_EQ(described(receiver.drain()).size(), 4); // the front never stopped

    line.closeMaster();
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    EXPECT_EQ(engine.partState(1).kind, State::Failed);
    EXPECT_TRUE(engine.partState(1).text.startsWith(QStringLiteral("Часть 2 («roof.prj»): ")));
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    EXPECT_TRUE(receiver.drain().empty()) << "the front stays dark after its one dark frame";
    engine.close();

    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0].first, 0);
    EXPECT_EQ(changes[0].second.kind, State::Playing);
    EXPECT_EQ(changes[1], std::make_pair(1, RigPartState{State::Failed, failure}));
    EXPECT_EQ(changes[2].second.kind, State::Playing);
}

TEST_F(RigEngineTest, TheRunFailsOnlyWhenNoDeviceOpensAndThenNamesEveryPart) {
    EnvVar absent("LUMIVOR_COM8", QStringLiteral("/nonexistent/ttyUSB8"));
    RigEngine alone(
        {part(front, com(8), "Часть 1 («front.prj»)"), part(roof, com(8), "Часть 2 («roof.prj»)")},
        {1, false});
    EXPECT_FALSE(alone.open());
    const QStringList lines = alone.errorText().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << alone.errorText().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Часть 1 («front.prj»): ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Часть 2 («roof.prj»): ")));

    // An effect that cannot be read refuses the run before any device is touched.
    TrackFixture broken;
    broken.state.ProjectType = 3;
    broken.addToTrack(broken.dir.path(QStringLiteral("gone.eff")), 4);
    RigEngine unread({part(front, sacn(1, 0), "Часть 1 («front.prj»)"),
                      part(broken, sacn(2, 0), "Часть 2 («gone.prj»)")},
                     {1, false});
    EXPECT_FALSE(unread.open());
    EXPECT_TRUE(unread.errorText().startsWith(QStringLiteral("Часть 2 («gone.prj»): ")))
        << unread.errorText().toStdString();
    EXPECT_TRUE(receiver.drain().empty());
}
