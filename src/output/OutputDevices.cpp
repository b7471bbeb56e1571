#include "OutputDevices.h"

#include "LptSink.h"
#include "SerialSink.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t TypeBit(int type) {
    return static_cast<uint8_t>(1u << type);
}
// Bits 0 to 3, one for each type code that accepts() can ask about.
constexpr uint8_t EveryType = 0x0F;

std::unique_ptr<OutputSink> makeLpt8(const SinkSettings& s) {
    // The port must not be null for a parallel device. The sink keeps a reference to it, so the
    // port has to outlive the sink.
    return std::make_unique<LptSink>(*s.port, s.LptBase, 8);
}
std::unique_ptr<OutputSink> makeLpt16(const SinkSettings& s) {
    return std::make_unique<LptSink>(*s.port, s.LptBase, 16);
}
std::unique_ptr<OutputSink> makeSerial(const SinkSettings& s) {
    return std::make_unique<SerialSink>(s.ComPort, s.frameTimeoutMs);
}
std::unique_ptr<OutputSink> makeNetwork(const SinkSettings& s, NetworkProtocol protocol) {
    // Works on a copy, where the chosen device's protocol replaces the one in the settings. The
    // universe may not suit the new protocol, which the sink checks as it opens.
    NetworkOutput output = s.network;
    output.settings.protocol = protocol;
    return makeNetworkSink(std::move(output));
}
std::unique_ptr<OutputSink> makeSacn(const SinkSettings& s) {
    return makeNetwork(s, NetworkProtocol::Sacn);
}
std::unique_ptr<OutputSink> makeArtNet(const SinkSettings& s) {
    return makeNetwork(s, NetworkProtocol::ArtNet);
}

// On/off boards take only the projects whose gradations and channels they can show; the
// controller and the network, which carry 16 levels, show every project.
const std::array<OutputDeviceInfo, 5> Devices{{
    {"LPT 8 каналов", "lpt8", TypeBit(0), makeLpt8, std::nullopt, DeviceLine::Lpt},
    {"LPT 16 каналов", "lpt16", TypeBit(0) | TypeBit(1), makeLpt16, std::nullopt, DeviceLine::Lpt},
    {"COM контроллер", "com", EveryType, makeSerial, std::nullopt, DeviceLine::Serial},
    {"Сеть: sACN (E1.31)", "sacn", EveryType, makeSacn, NetworkProtocol::Sacn, DeviceLine::Network},
    {"Сеть: Art-Net", "artnet", EveryType, makeArtNet, NetworkProtocol::ArtNet,
     DeviceLine::Network},
}};

} // namespace

bool OutputDeviceInfo::accepts(uint8_t projectType) const {
    // Type 7 is tested as 3, bit 0x08: "com" accepts it and "lpt16", with mask 0x03, does not.
    // Unclamped, it would match no device.
    return (projectTypes & TypeBit(std::min<int>(projectType, 3))) != 0;
}

std::span<const OutputDeviceInfo> outputDevices() {
    return Devices;
}

int outputDeviceIndex(QAnyStringView name) {
    const auto it = std::find_if(Devices.begin(), Devices.end(), [&](const OutputDeviceInfo& d) {
        // The comparison is case-sensitive, so "LPT8" gives -1.
        return QAnyStringView::equal(name, QLatin1String(d.name));
    });
    return it == Devices.end() ? -1 : static_cast<int>(it - Devices.begin());
}

namespace {
// "a, b или c".
QString alternatives(QStringList words) {
    const QString last = words.takeLast();
    return words.isEmpty() ? last
                           : words.join(QStringLiteral(", ")) + QStringLiteral(" или ") + last;
}
} // namespace

QString outputDeviceNames() {
    QStringList names;
    for (const OutputDeviceInfo& d : Devices) {
        names << QLatin1String(d.name);
    }
    return alternatives(names);
}

int firstFittingDevice(uint8_t projectType) {
    const auto it = std::find_if(Devices.begin(), Devices.end(),
                                 [&](const OutputDeviceInfo& d) { return d.accepts(projectType); });
    return static_cast<int>(it - Devices.begin());
}

QString fittingDeviceCaptions(uint8_t projectType) {
    QStringList captions;
    for (const OutputDeviceInfo& d : Devices) {
        if (d.accepts(projectType)) {
            captions << QStringLiteral("«%1»").arg(QString::fromUtf8(d.caption));
        }
    }
    return alternatives(captions);
}

QString fittingDeviceNames(uint8_t projectType) {
    QStringList names;
    for (const OutputDeviceInfo& d : Devices) {
        if (d.accepts(projectType)) {
            names << QLatin1String(d.name);
        }
    }
    return alternatives(names);
}

std::unique_ptr<OutputSink> makeOutputSink(int device, const SinkSettings& settings) {
    // An index of -1 becomes a huge size_t, and at() throws std::out_of_range.
    return Devices.at(static_cast<size_t>(device)).make(settings);
}

SinkMaker outputSinkMaker(int device, const SinkSettings& settings) {
    // The settings are captured by value, so the caller's copy may be gone when the maker runs;
    // the PortIo they point to must still exist.
    return [device, settings] { return makeOutputSink(device, settings); };
}
