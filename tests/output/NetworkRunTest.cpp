/*
 * Plays small shows through TransmissionEngine and a real sACN sink to a UDP receiver on this
 * machine, then compares the packets that arrive. sacn() makes the sink and packet() builds what
 * it should send; both rest on the same source id, universe and default settings. The tests cover
 * the order of frames and stop steps, the repeats between slow frames, and the channels an
 * 8-channel project may light.
 */
#include "E131Packet.h"
#include "FrameSchedule.h"
#include "OutputDevices.h"
#include "TrackFixture.h"
#include "TransmissionEngine.h"
#include "UdpReceiver.h"

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;

// A 16-level show of three frames whose channel 1 reads 2, 3, 4, played to a node on this machine.
class NetworkRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Type 3 sends sixteen levels, so 2, 3 and 4 go out as 34, 51 and 68; in on-off mode all
        // three would be dark.
        t.state.ProjectType = 3;
        t.markedEffect(QStringLiteral("a.eff"), 3, 1);
    }
    // Name, priority and start address stay at their defaults, which packet() spells out as
    // "Lumivor", 100 and 1. A changed default has to be followed there.
    SinkMaker sacn() {
        SinkSettings s;
        s.network.settings.host = QStringLiteral("127.0.0.1");
        s.network.settings.universe = 9;
        s.network.cid = Cid;
        s.network.port = receiver.port();
        s.network.loopbackOnly = true;
        return outputSinkMaker(outputDeviceIndex(u"sacn"), s);
    }
    // Uses the program's own packet builder, so these tests check order, sequence and content but
    // not the byte layout.
    static QByteArray packet(uint8_t sequence, uint8_t channel1, bool terminated = false) {
        FrameValues v{};
        v[0] = channel1;
        return e131DataPacket({Cid, QStringLiteral("Lumivor"), 100}, 9, sequence, terminated,
                              dmxSlots(v, 1, DmxLevels::Sixteen));
    }

    static inline const QByteArray Cid = QByteArray(16, '\x11');
    TrackFixture t;
    UdpReceiver receiver;
};

TEST_F(NetworkRun, TwoPassesArriveInOrderAndEndWithTheStopSteps) {
    TransmissionEngine engine(t.state, sacn(), {2, false});
    ASSERT_TRUE(engine.open()) << engine.errorText().toStdString();
    int frames = 0;
    // Six ticks give a frame; the seventh reports something else and ends the loop.
    while (engine.tick().kind == TransmissionEngine::Tick::Kind::Frame) {
        ++frames;
    }
    engine.close();
    EXPECT_EQ(frames, 6);

    // Sequence numbers run on over the passes and the stop steps. After the frames come one dark
    // packet (6) and three marked as terminated (7 to 9).
    const std::vector<QByteArray> expected{
        packet(0, 2), packet(1, 3), packet(2, 4),       packet(3, 2),       packet(4, 3),
        packet(5, 4), packet(6, 0), packet(7, 0, true), packet(8, 0, true), packet(9, 0, true)};
    const std::vector<QByteArray> arrived = receiver.drain();
    ASSERT_EQ(arrived.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(arrived[i].toHex(' '), expected[i].toHex(' ')) << "packet " << i;
    }
}

TEST_F(NetworkRun, FramesASecondApartAreRefreshedInBetween) {
    TransmissionEngine engine(t.state, sacn(), {1, false});
    ASSERT_TRUE(engine.open());
    // The output thread's loop, on a clock of the test's own.
    const FrameSchedule::Time t0{};
    // The times expected below follow from a keep-alive of 800 ms; another value from the engine
    // would shift them.
    FrameSchedule schedule(1000ms, std::chrono::milliseconds(engine.keepAliveMs()));
    schedule.start(t0);
    std::vector<std::pair<std::chrono::milliseconds, QByteArray>> sent;
    while (true) {
        const FrameSchedule::Next next = schedule.next();
        if (next.what == FrameSchedule::Due::KeepAlive) {
            // Repeats the last frame under a new sequence number: packet(0, 2) is followed by
            // packet(1, 2).
            ASSERT_TRUE(engine.resend());
        } else {
            schedule.takeFrame(next.at);
            if (engine.tick().kind != TransmissionEngine::Tick::Kind::Frame) {
                break;
            }
        }
        // Counts the keep-alive anew from every packet, frames included. After the frame at 2000
        // ms the next repeat is due at 2800, not at 2600, which is 800 after the repeat at 1800.
        schedule.sent(next.at);
        // One packet is read per send, which ties each to its time.
        sent.emplace_back(std::chrono::duration_cast<std::chrono::milliseconds>(next.at - t0),
                          receiver.next());
    }
    engine.close();

    // At 4000 ms the fourth tick has no frame left, so the loop ends before anything is recorded
    // for it.
    const std::vector<std::pair<std::chrono::milliseconds, QByteArray>> expected{
        {1000ms, packet(0, 2)}, {1800ms, packet(1, 2)}, {2000ms, packet(2, 3)},
        {2800ms, packet(3, 3)}, {3000ms, packet(4, 4)}, {3800ms, packet(5, 4)}};
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i].first, expected[i].first) << i;
        EXPECT_EQ(sent[i].second, expected[i].second) << i;
    }
}
} // namespace

// The effects of an 8-channel project may hold bytes in channels 9..16 that no lamp of its
// device shows: they go out dark.
TEST_F(NetworkRun, AnEightChannelProjectSendsOnlyItsOwnChannels) {
    // A track of its own, as SetUp() has already filled t with the 16-channel show.
    TrackFixture eight;
    eight.state.ProjectType = 2;
    eight.addToTrack(eight.effect(
                         QStringLiteral("full.eff"), 1, [](int, int) { return 15; }, 2),
                     1);
    TransmissionEngine engine(eight.state, sacn(), {1, false});
    ASSERT_TRUE(engine.open()) << engine.errorText().toStdString();
    ASSERT_EQ(engine.tick().kind, TransmissionEngine::Tick::Kind::Frame);
    engine.close();
    FrameValues lit{};
    // Channels 1 to 8 at full and 9 to 16 dark, though the effect holds 15 everywhere.
    std::fill(lit.begin(), lit.begin() + 8, uint8_t{15});
    const std::vector<QByteArray> arrived = receiver.drain();
    ASSERT_FALSE(arrived.empty());
    // Only the first packet carries the frame; those after it belong to the stop.
    EXPECT_EQ(arrived[0].toHex(' '), e131DataPacket({Cid, QStringLiteral("Lumivor"), 100}, 9, 0,
                                                    false, dmxSlots(lit, 1, DmxLevels::Sixteen))
                                         .toHex(' '));
}
