#include "NetworkSink.h"
#include "ArtNetPacket.h"
#include "E131Packet.h"
#include "EnvVar.h"
#include "UdpReceiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <fcntl.h>

namespace {
const QByteArray Cid = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
// Levels run from 0 to 15. Channel 1 is full, channel 2 is at 7 and channel 16 is at 3, so a lost
// last channel or a swapped order changes the packet.
const FrameValues First{15, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
const FrameValues Second{0, 15, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

class NetworkSinks : public ::testing::Test {
protected:
    NetworkOutput output(NetworkProtocol protocol,
                         const QString& host = QStringLiteral("127.0.0.1")) {
        NetworkOutput o;
        o.settings.protocol = protocol;
        o.settings.host = host;
        o.settings.universe = 3;
        // Sixteen channels from address 10 fill slots 10 to 25, so a sink that ignored the start
        // address would not match the expected packets.
        o.settings.startAddress = 10;
        o.settings.priority = 150;
        o.cid = Cid;
        o.levels = DmxLevels::Sixteen;
        o.port = receiver.port();
        o.loopbackOnly = true;
        // No name service is asked: a name is this machine or nothing.
        o.lookUp = [](const QString& name) {
            // The three answers are an IPv4 address, an empty list without an error, and an error
            // text. They lead to different messages, which the refused cases below check.
            if (name == u"lamps.local") {
                return HostAddresses{{Ipv4Address::loopback()}, {}};
            }
            if (name == u"ipv6-only.local") {
                return HostAddresses{};
            }
            return HostAddresses{{}, QStringLiteral("Host not found")};
        };
        return o;
    }

    // Builds the packet a sink from output() should send. Universe 3, address 10, priority 150 and
    // sixteen levels repeat the values set there, so the two must be changed together.
    QByteArray e131(uint8_t sequence, const FrameValues& v, bool terminated = false) {
        return e131DataPacket({Cid, QStringLiteral("Lumivor"), 150}, 3, sequence, terminated,
                              dmxSlots(v, 10, DmxLevels::Sixteen));
    }

    UdpReceiver receiver;
};

TEST_F(NetworkSinks, E131RunSendsEachFrameThenDarkThenThreeTerminatedPackets) {
    std::unique_ptr<NetworkSink> sink = makeNetworkSink(output(NetworkProtocol::Sacn));
    ASSERT_TRUE(sink->open()) << sink->errorText().toStdString();
    // Opening alone puts nothing on the wire; the first packet is the first frame.
    EXPECT_TRUE(receiver.drain().empty());
    ASSERT_TRUE(sink->send(First));
    ASSERT_TRUE(sink->send(Second));
    ASSERT_TRUE(sink->send(Second));
    sink->close();
    // The second close must add nothing: the receiver is checked to be empty after the seven
    // expected packets.
    sink->close();

    // The sequence runs on through the stop: frames take 0 to 2, the dark frame 3, and the
    // terminated packets 4 to 6. The repeated Second frame is sent again with a new number, not
    // dropped as a duplicate.
    const std::vector<QByteArray> expected{
        e131(0, First),    e131(1, Second),   e131(2, Second),  e131(3, FrameValues{}),
        e131(4, {}, true), e131(5, {}, true), e131(6, {}, true)};
    for (const QByteArray& packet : expected) {
        EXPECT_EQ(receiver.next().toHex(' '), packet.toHex(' '));
    }
    EXPECT_TRUE(receiver.drain().empty());
    EXPECT_EQ(sink->keepAliveMs(), 800);
}

TEST_F(NetworkSinks, WithASyncUniverseEachFrameAndTheDarkOneAreFollowedBySynchronisation) {
    NetworkOutput o = output(NetworkProtocol::Sacn);
    o.settings.syncUniverse = 7;
    std::unique_ptr<NetworkSink> sink = makeNetworkSink(o);
    ASSERT_TRUE(sink->open()) << sink->errorText().toStdString();
    ASSERT_TRUE(sink->send(First));
    ASSERT_TRUE(sink->send(Second));
    sink->close();

    const auto data = [](uint8_t sequence, const FrameValues& v, bool terminated = false) {
        return e131DataPacket({Cid, QStringLiteral("Lumivor"), 150, 7}, 3, sequence, terminated,
                              dmxSlots(v, 10, DmxLevels::Sixteen));
    };
    const std::vector<QByteArray> expected{
        data(0, First),   e131SyncPacket(Cid, 7, 0), data(1, Second),   e131SyncPacket(Cid, 7, 1),
        data(2, {}),      e131SyncPacket(Cid, 7, 2), data(3, {}, true), data(4, {}, true),
        data(5, {}, true)};
    for (const QByteArray& packet : expected) {
        EXPECT_EQ(receiver.next().toHex(' '), packet.toHex(' '));
    }
    EXPECT_TRUE(receiver.drain().empty());
}

TEST_F(NetworkSinks, ArtNetRunSendsEachFrameThenDark) {
    NetworkOutput o = output(NetworkProtocol::ArtNet);
    o.levels = DmxLevels::OnOff;
    std::unique_ptr<NetworkSink> sink = makeNetworkSink(o);
    ASSERT_TRUE(sink->open()) << sink->errorText().toStdString();
    ASSERT_TRUE(sink->send(First));
    ASSERT_TRUE(sink->send(Second));
    // Destroying an open sink has to darken the lamps too, without a call to close. Art-Net gets
    // one dark packet and no terminated ones.
    sink.reset();

    EXPECT_EQ(receiver.next(), artDmxPacket(3, 1, dmxSlots(First, 10, DmxLevels::OnOff)));
    EXPECT_EQ(receiver.next(), artDmxPacket(3, 2, dmxSlots(Second, 10, DmxLevels::OnOff)));
    EXPECT_EQ(receiver.next(), artDmxPacket(3, 3, DmxSlots{}));
    EXPECT_TRUE(receiver.drain().empty());
}

TEST_F(NetworkSinks, SequenceNumbersWrapWithinARun) {
    std::unique_ptr<NetworkSink> e131Sink = makeNetworkSink(output(NetworkProtocol::Sacn));
    std::unique_ptr<NetworkSink> artSink = makeNetworkSink(output(NetworkProtocol::ArtNet));
    ASSERT_TRUE(e131Sink->open());
    ASSERT_TRUE(artSink->open());
    std::vector<int> e131Sequence;
    std::vector<int> artSequence;
    // With 257 sends each counter passes its end. E1.31 goes 254, 255, 0, while Art-Net starts at
    // 1 and goes 255, 1, 2, skipping 0, which in that protocol means the sequence is not used.
    // Both sinks share one receiver, so each packet is read before the other sink sends.
    for (int i = 0; i < 257; ++i) {
        ASSERT_TRUE(e131Sink->send(First));
        // Byte 111 is the sequence number of an E1.31 data packet; in ArtDmx it is byte 12.
        e131Sequence.push_back(static_cast<uint8_t>(receiver.next()[111]));
        ASSERT_TRUE(artSink->send(First));
        artSequence.push_back(static_cast<uint8_t>(receiver.next()[12]));
    }
    EXPECT_EQ(e131Sequence[254], 254);
    EXPECT_EQ(e131Sequence[255], 255);
    EXPECT_EQ(e131Sequence[256], 0);
    EXPECT_EQ(artSequence[0], 1);
    EXPECT_EQ(artSequence[254], 255);
    EXPECT_EQ(artSequence[255], 1);
    EXPECT_EQ(artSequence[256], 2);
}

TEST_F(NetworkSinks, HostNameIsLookedUpWhenTheRunStarts) {
    std::unique_ptr<NetworkSink> sink =
        makeNetworkSink(output(NetworkProtocol::ArtNet, QStringLiteral("lamps.local")));
    ASSERT_TRUE(sink->open()) << sink->errorText().toStdString();
    EXPECT_EQ(sink->destination().toString(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(sink->send(First));
    // An 18-byte ArtDmx header and 512 slots make 530 bytes.
    EXPECT_EQ(receiver.next().size(), 530);
}

// This process's open sockets, by descriptor.
std::set<int> openSockets() {
    std::set<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone; // the listing's own descriptor is closed by the time it is read
        // The link of a socket descriptor reads "socket:" and an inode number. With the error code
        // given, a vanished entry yields an empty path instead of an exception and is passed over.
        if (std::filesystem::read_symlink(entry.path(), gone).string().starts_with("socket:")) {
            fds.insert(std::stoi(entry.path().filename().string()));
        }
    }
    return fds;
}

// Each opening makes a socket of its own, which a new opening, the closing and the sink's end let
// go; the programs this one starts (the module loader, the video encoder) never inherit it.
TEST_F(NetworkSinks, EachOpeningsSocketIsClosedAndNotInherited) {
    // The fixture's receiver already holds a socket, so the checks compare with this set and not
    // with an empty one.
    const std::set<int> before = openSockets();
    {
        std::unique_ptr<NetworkSink> sink = makeNetworkSink(output(NetworkProtocol::Sacn));
        ASSERT_TRUE(sink->open());
        std::set<int> opened = openSockets();
        for (int fd : before) {
            opened.erase(fd);
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(fcntl(*opened.begin(), F_GETFD) & FD_CLOEXEC);
        // Opening again without closing must replace the socket: the count stays at one more than
        // before.
        ASSERT_TRUE(sink->open());
        EXPECT_EQ(openSockets().size(), before.size() + 1);
        sink->close();
        EXPECT_EQ(openSockets(), before);
        // Left open on purpose, so that the end of the block tests the destructor.
        ASSERT_TRUE(sink->open());
    }
    EXPECT_EQ(openSockets(), before);
}

// Held to this machine from outside (the variables a check sets when it runs the program), the
// program asks no name service: "localhost" is this machine, any other name is refused.
TEST_F(NetworkSinks, HeldToThisMachineNoNameIsLookedUp) {
    // Both variables are set before networkOutput is called. This test does not replace the lookup
    // as output() does, so the refusal comes from the program's own settings.
    EnvVar only("LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1"));
    EnvVar port("LUMIVOR_DMX_PORT", QString::number(receiver.port()));
    NetworkSettings settings;
    settings.protocol = NetworkProtocol::ArtNet;
    settings.host = QStringLiteral("localhost");
    std::unique_ptr<NetworkSink> local = makeNetworkSink(networkOutput(settings, Cid, 3));
    ASSERT_TRUE(local->open()) << local->errorText().toStdString();
    EXPECT_EQ(local->destination().toString(), QStringLiteral("127.0.0.1"));
    settings.host = QStringLiteral("lamps.example.org");
    std::unique_ptr<NetworkSink> named = makeNetworkSink(networkOutput(settings, Cid, 3));
    EXPECT_FALSE(named->open());
    EXPECT_TRUE(named->errorText().contains(QStringLiteral("имена узлов не ищутся")))
        << named->errorText().toStdString();
}

// One destination that cannot be opened; textPart is a piece of the message, so the rest of the
// wording may change.
struct RefusedCase {
    const char* name;
    NetworkProtocol protocol;
    const char* host;
    const char* textPart;
};

class RefusedRuns : public NetworkSinks, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRuns, AreRefusedWithAMessageAndSendNothing) {
    const RefusedCase& c = GetParam();
    std::unique_ptr<NetworkSink> sink =
        makeNetworkSink(output(c.protocol, QString::fromUtf8(c.host)));
    EXPECT_FALSE(sink->open());
    EXPECT_TRUE(sink->errorText().contains(QString::fromUtf8(c.textPart)))
        << sink->errorText().toStdString();
    // After a failed open, send reports failure and close sends neither a dark frame nor
    // terminated packets.
    EXPECT_FALSE(sink->send(First));
    sink->close();
    EXPECT_TRUE(receiver.drain().empty());
}

// An empty host is an error for Art-Net, but for E1.31 it means the multicast group of the
// universe: universe 3 gives 239.255.0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRuns,
    ::testing::Values(
        RefusedCase{"ArtNetWithoutHost", NetworkProtocol::ArtNet, "", "укажите адрес узла"},
        RefusedCase{"NameThatDoesNotResolve", NetworkProtocol::Sacn, "no-such-node",
                    "«no-such-node» не найден"},
        RefusedCase{"NameWithoutAnIpv4Address", NetworkProtocol::ArtNet, "ipv6-only.local",
                    "«ipv6-only.local» не найден в сети, вывод не начат. Проверьте имя узла или "
                    "укажите его IP-адрес. (нет адреса IPv4)"},
        // The multicast group and any other machine are beyond the test seam.
        RefusedCase{"MulticastUnderTheSeam", NetworkProtocol::Sacn, "", "239.255.0.3"},
        RefusedCase{"OtherMachineUnderTheSeam", NetworkProtocol::ArtNet, "192.0.2.1",
                    "192.0.2.1 не принят"}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
