// One contract for every output sink, on every backend its device can sit on: what the start,
// a frame and the stop steps put on the device, and how a device that cannot be used, or fails
// during a run, is met. A new sink joins by adding a row to the table at the bottom.
#include "ArtNetPacket.h"
#include "DiskLimit.h"
#include "E131Packet.h"
#include "EnvVar.h"
#include "OutputDevices.h"
#include "PpdevPortIo.h"
#include "Pty.h"
#include "RecordingPortIo.h"
#include "TempDir.h"
#include "TracePortIo.h"
#include "UdpReceiver.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace {

// The frame every row sends: channel 1 full, 2 at 3, 9 full, 16 at 14.
FrameValues contractFrame() {
    FrameValues v{};
    v[0] = 15;
    v[1] = 3;
    v[8] = 15;
    v[15] = 14;
    return v;
}

// A sink whose device cannot be used, and a look at that device afterwards.
struct Unreachable {
    std::string what;
    std::unique_ptr<OutputSink> sink;
    std::function<QByteArray()> received;
};

// One device of a row: sinks on it, what reached it so far (register writes as trace lines,
// bytes in hex), and ways to make it fail.
class SinkRig {
public:
    virtual ~SinkRig() = default;
    // The entry of the device table whose sinks it makes.
    virtual int device() const = 0;
    virtual std::unique_ptr<OutputSink> make() = 0;
    virtual QByteArray received() = 0;
    // From now on the device fails, as a pulled cable or a full disk does.
    virtual void breakDevice() = 0;
    virtual std::vector<Unreachable> unreachable() = 0;
};

QByteArray traceOf(const RecordingPortIo& port) {
    QByteArray out;
    for (const auto& [address, value] : port.writes()) {
        out += TracePortIo::traceLine(address, value);
    }
    return out;
}

SinkSettings lptOn(PortIo& port, uint16_t base) {
    SinkSettings s;
    s.port = &port;
    s.LptBase = base;
    return s;
}

// The parallel devices share their ways of being out of reach: a port that refuses every write,
// ppdev on a device that is not there, and ppdev on a file that is no parallel port.
class LptRig : public SinkRig {
public:
    LptRig(const char* device, uint16_t base)
        : m_device(outputDeviceIndex(QLatin1String(device))), m_base(base) {}

    int device() const override { return m_device; }

    std::vector<Unreachable> unreachable() override {
        std::vector<Unreachable> out;
        m_refusing.writeResult = false;
        out.push_back({"a port that refuses every write", sinkOn(m_refusing),
                       [this] { return traceOf(m_refusing); }});
        m_missing.emplace(m_dir.path(QStringLiteral("parport9")));
        out.push_back({"ppdev on a missing device", sinkOn(*m_missing), [this] {
                           return QFile::exists(m_dir.path(QStringLiteral("parport9")))
                                      ? QByteArray("created")
                                      : QByteArray();
                       }});
        const QString plain = m_dir.write(QStringLiteral("plain"), "");
        m_noPort.emplace(plain);
        out.push_back({"ppdev on a file that is no port", sinkOn(*m_noPort),
                       [plain] { return TempDir::read(plain); }});
        return out;
    }

protected:
    std::unique_ptr<OutputSink> sinkOn(PortIo& port) const {
        return makeOutputSink(m_device, lptOn(port, m_base));
    }

    int m_device;
    uint16_t m_base;
    TempDir m_dir;
    RecordingPortIo m_refusing;
    std::optional<PpdevPortIo> m_missing;
    std::optional<PpdevPortIo> m_noPort;
};

class RecordingLptRig : public LptRig {
public:
    using LptRig::LptRig;
    std::unique_ptr<OutputSink> make() override { return sinkOn(m_port); }
    QByteArray received() override { return traceOf(m_port); }
    void breakDevice() override { m_port.writeResult = false; }

private:
    RecordingPortIo m_port;
};

class TraceLptRig : public LptRig {
public:
    TraceLptRig(const char* device, uint16_t base)
        : LptRig(device, base), m_file(m_dir.path(QStringLiteral("trace.txt"))), m_port(m_file) {}
    std::unique_ptr<OutputSink> make() override { return sinkOn(m_port); }
    QByteArray received() override { return TempDir::read(m_file); }
    void breakDevice() override { m_full.emplace(static_cast<rlim_t>(QFile(m_file).size())); }
    std::vector<Unreachable> unreachable() override {
        std::vector<Unreachable> out = LptRig::unreachable();
        const QString blocker = m_dir.write(QStringLiteral("file"), "x");
        m_unmakeable.emplace(blocker + QStringLiteral("/trace.txt"));
        out.push_back({"a trace file that cannot be made", sinkOn(*m_unmakeable), [blocker] {
                           return TempDir::read(blocker) == "x" ? QByteArray() : "changed";
                       }});
        return out;
    }

private:
    QString m_file;
    TracePortIo m_port;
    std::optional<TracePortIo> m_unmakeable;
    std::optional<DiskLimit> m_full;
};

class SerialRig : public SinkRig {
public:
    static constexpr int Port = 7;
    static constexpr int MissingPort = 8;

    SerialRig()
        : m_line("LUMIVOR_COM7", m_pty.slavePath()),
          m_missing("LUMIVOR_COM8", m_dir.path(QStringLiteral("ttyGone"))) {}

    int device() const override { return outputDeviceIndex(u"com"); }
    std::unique_ptr<OutputSink> make() override { return sinkOn(Port); }
    QByteArray received() override {
        m_received += m_pty.read(1 << 16, 200).toHex();
        return m_received;
    }
    void breakDevice() override {
        m_pty.closeMaster();
        m_pty.closeSlave();
    }
    std::vector<Unreachable> unreachable() override {
        std::vector<Unreachable> out;
        out.push_back({"a serial device that is not there", sinkOn(MissingPort), [this] {
                           return QFile::exists(m_dir.path(QStringLiteral("ttyGone")))
                                      ? QByteArray("created")
                                      : QByteArray();
                       }});
        return out;
    }

private:
    static std::unique_ptr<OutputSink> sinkOn(int comPort) {
        SinkSettings s;
        s.ComPort = comPort;
        return makeOutputSink(outputDeviceIndex(u"com"), s);
    }

    TempDir m_dir;
    Pty m_pty;
    EnvVar m_line;
    EnvVar m_missing;
    QByteArray m_received;
};

// A network node on this machine. Datagrams are shown one per line in hex, their sequence number
// blanked (the sinks' own tests follow the numbers), so that equal frames read alike.
class NetworkRig : public SinkRig {
public:
    NetworkRig(const char* device, int sequenceAt)
        : m_device(outputDeviceIndex(QLatin1String(device))), m_sequenceAt(sequenceAt) {}

    int device() const override { return m_device; }

    std::unique_ptr<OutputSink> make() override { return sinkTo(QStringLiteral("127.0.0.1")); }
    QByteArray received() override {
        if (m_node) {
            for (QByteArray datagram : m_node->drain()) {
                datagram[m_sequenceAt] = 0;
                m_received += datagram.toHex() + "\n";
            }
        }
        return m_received;
    }
    // The node is switched off: a datagram cannot tell, so the run goes on.
    void breakDevice() override {
        received();
        m_node.reset();
    }
    std::vector<Unreachable> unreachable() override {
        std::vector<Unreachable> out;
        const auto nothing = [this] { return received(); };
        out.push_back(
            {"a host name that is not found", sinkTo(QStringLiteral("gone.local")), nothing});
        out.push_back({"another machine while tests hold output to this one",
                       sinkTo(QStringLiteral("192.0.2.1")), nothing});
        out.push_back({"a universe outside the protocol's range",
                       sinkTo(QStringLiteral("127.0.0.1"), 70000), nothing});
        if (m_device == outputDeviceIndex(u"artnet")) {
            out.push_back({"Art-Net without a node", sinkTo(QString()), nothing});
        }
        return out;
    }

private:
    std::unique_ptr<OutputSink> sinkTo(const QString& host, int universe = 5) {
        SinkSettings s;
        s.network.settings.host = host;
        s.network.settings.universe = universe;
        s.network.settings.startAddress = 20;
        s.network.cid = QByteArray(16, '\x5A');
        s.network.port = m_node->port();
        s.network.loopbackOnly = true;
        s.network.lookUp = [](const QString&) {
            return HostAddresses{{}, QStringLiteral("Name or service not known")};
        };
        return makeOutputSink(m_device, s);
    }

    int m_device;
    int m_sequenceAt;
    std::optional<UdpReceiver> m_node{std::in_place};
    QByteArray m_received;
};

QByteArray datagramLine(QByteArray datagram, int sequenceAt) {
    datagram[sequenceAt] = 0;
    return datagram.toHex() + "\n";
}
const E131Source ContractSource{QByteArray(16, '\x5A'), QStringLiteral("Lumivor"), 100};
QByteArray e131Line(const FrameValues& v, bool terminated = false) {
    return datagramLine(
        e131DataPacket(ContractSource, 5, 0, terminated, dmxSlots(v, 20, DmxLevels::Sixteen)), 111);
}
QByteArray artDmxLine(const FrameValues& v) {
    return datagramLine(artDmxPacket(5, 0, dmxSlots(v, 20, DmxLevels::Sixteen)), 12);
}

struct SinkCase {
    const char* name;
    std::function<std::unique_ptr<SinkRig>()> rig;
    QByteArray opened; // what the start steps put on the device
    QByteArray frame;  // what the contract's frame puts there
    QByteArray closed; // what the stop steps put there
    int keepAliveMs;
    bool reportsSendFailure; // false: a board without read-back, which cannot tell
};

void PrintTo(const SinkCase& c, std::ostream* os) {
    *os << c.name;
}

const QByteArray Reset378 = "0378 00\n037a 02\n0378 00\n037a 01\n037a 03\n";
const QByteArray Reset278 = "0278 00\n027a 02\n0278 00\n027a 01\n027a 03\n";
const QByteArray Lpt8Frame = "0378 01\n";
const QByteArray Lpt16Frame = "0278 01\n027a 02\n0278 01\n027a 01\n027a 03\n";
const QByteArray SerialFrame = "00003f0000000f0000e0";
const QByteArray DarkSerialFrame = "00000000000000000000";

template <class Rig, class... Args> std::function<std::unique_ptr<SinkRig>()> rig(Args... args) {
    return [=] { return std::make_unique<Rig>(args...); };
}

const SinkCase Cases[] = {
    {"lpt8_recording", rig<RecordingLptRig>("lpt8", LptBase378), Reset378, Lpt8Frame, Reset378, 0,
     false},
    {"lpt16_recording", rig<RecordingLptRig>("lpt16", LptBase278), Reset278, Lpt16Frame, Reset278,
     0, false},
    {"lpt8_trace", rig<TraceLptRig>("lpt8", LptBase378), Reset378, Lpt8Frame, Reset378, 0, false},
    {"lpt16_trace", rig<TraceLptRig>("lpt16", LptBase278), Reset278, Lpt16Frame, Reset278, 0,
     false},
    {"com_pty", rig<SerialRig>(), "", SerialFrame, DarkSerialFrame, 0, true},
    {"sacn_udp", rig<NetworkRig>("sacn", 111), "", e131Line(contractFrame()),
     e131Line({}) + e131Line({}, true) + e131Line({}, true) + e131Line({}, true), 800, false},
    {"artnet_udp", rig<NetworkRig>("artnet", 12), "", artDmxLine(contractFrame()), artDmxLine({}),
     800, false},
};

class SinkContract : public ::testing::TestWithParam<SinkCase> {
protected:
    void SetUp() override { m_rig = GetParam().rig(); }
    std::unique_ptr<SinkRig> m_rig;
};

} // namespace

TEST_P(SinkContract, StartFramesAndStopStepsReachTheDeviceInOrder) {
    const SinkCase& c = GetParam();
    std::unique_ptr<OutputSink> sink = m_rig->make();
    ASSERT_TRUE(sink->open()) << sink->errorText().toStdString();
    EXPECT_TRUE(sink->errorText().isEmpty());
    EXPECT_EQ(m_rig->received(), c.opened);
    EXPECT_EQ(sink->keepAliveMs(), c.keepAliveMs);
    ASSERT_TRUE(sink->send(contractFrame()));
    ASSERT_TRUE(sink->send(contractFrame()));
    EXPECT_EQ(m_rig->received(), c.opened + c.frame + c.frame);
    sink->close();
    sink->close();
    EXPECT_EQ(m_rig->received(), c.opened + c.frame + c.frame + c.closed);
    sink.reset();
    EXPECT_EQ(m_rig->received(), c.opened + c.frame + c.frame + c.closed);
}

TEST_P(SinkContract, DeviceOutOfReachIsReportedAndNothingIsLeftOpen) {
    for (Unreachable& u : m_rig->unreachable()) {
        EXPECT_FALSE(u.sink->open()) << u.what;
        EXPECT_FALSE(u.sink->errorText().isEmpty()) << u.what;
        const QByteArray afterOpen = u.received();
        EXPECT_FALSE(u.sink->send(contractFrame())) << u.what;
        u.sink->close();
        u.sink.reset();
        EXPECT_EQ(u.received(), afterOpen) << u.what;
    }
    EXPECT_EQ(m_rig->received(), QByteArray());
}

TEST_P(SinkContract, DeviceFailingDuringTheRunIsMetAsTheDeviceCan) {
    const SinkCase& c = GetParam();
    std::unique_ptr<OutputSink> sink = m_rig->make();
    ASSERT_TRUE(sink->open());
    ASSERT_TRUE(sink->send(contractFrame()));
    EXPECT_EQ(m_rig->received(), c.opened + c.frame);
    m_rig->breakDevice();
    bool sent = true;
    for (int i = 0; i < 10 && sent; ++i) {
        sent = sink->send(contractFrame());
    }
    if (c.reportsSendFailure) {
        EXPECT_FALSE(sent);
        EXPECT_FALSE(sink->errorText().isEmpty());
        // A failed send leaves the sink closed: the stop steps have nothing left to do.
        const QByteArray before = m_rig->received();
        sink->close();
        EXPECT_EQ(m_rig->received(), before);
        EXPECT_FALSE(sink->send(contractFrame()));
    } else {
        EXPECT_TRUE(sent);
        EXPECT_TRUE(sink->errorText().isEmpty());
        sink->close();
    }
}

// A new device is a sink, a row in the device table and a row here.
TEST(SinkContractRows, EveryDeviceOfTheDeviceTableHasARow) {
    std::set<int> covered;
    for (const SinkCase& c : Cases) {
        covered.insert(c.rig()->device());
    }
    for (int device = 0; device < static_cast<int>(outputDevices().size()); ++device) {
        EXPECT_TRUE(covered.count(device)) << outputDevices()[device].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SinkContract, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SinkCase>& info) {
                             return std::string(info.param.name);
                         });
