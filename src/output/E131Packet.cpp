#include "E131Packet.h"

#include <cstring>

namespace {
constexpr int PacketSize = 638;
constexpr int SyncPacketSize = 49;
constexpr int SyncSequenceAt = 44;
constexpr int FramingStart = 38;
constexpr int DmpStart = 115;
constexpr uint8_t StreamTerminated = 0x40;

void put16(QByteArray& p, int at, int value) {
    p[at] = static_cast<char>((value >> 8) & 0xFF);
    p[at + 1] = static_cast<char>(value & 0xFF);
}

void put32(QByteArray& p, int at, uint32_t value) {
    put16(p, at, static_cast<int>(value >> 16));
    put16(p, at + 2, static_cast<int>(value & 0xFFFF));
}

// Each layer starts with its length from that point to the end of the packet, under the flags 0x7.
void putFlagsAndLength(QByteArray& p, int at) {
    put16(p, at, 0x7000 | (static_cast<int>(p.size()) - at));
}

// The root layer both kinds of packet share, up to its vector: data, or extended.
void putRootLayer(QByteArray& p, uint32_t vector, const QByteArray& cid) {
    put16(p, 0, 0x0010);
    put16(p, 2, 0x0000);
    p.replace(4, 9, "ASC-E1.17");
    putFlagsAndLength(p, 16);
    put32(p, 18, vector);
    p.replace(22, 16, cid.leftJustified(16, '\0', true));
}

// The name field holds at most 63 bytes and a terminating zero; a long name is cut between
// characters, never inside one.
QByteArray nameField(const QString& name) {
    QByteArray utf8 = name.toUtf8();
    int length = std::min<int>(static_cast<int>(utf8.size()), 63);
    while (length > 0 && length < utf8.size() &&
           (static_cast<uint8_t>(utf8[length]) & 0xC0) == 0x80) {
        --length;
    }
    utf8.truncate(length);
    return utf8;
}
} // namespace

QByteArray e131DataPacket(const E131Source& source, uint16_t universe, uint8_t sequence,
                          bool terminated, const DmxSlots& dmx) {
    QByteArray p(PacketSize, '\0');
    putRootLayer(p, 0x00000004, source.cid);
    // Framing layer.
    putFlagsAndLength(p, FramingStart);
    put32(p, 40, 0x00000002);
    const QByteArray name = nameField(source.name);
    p.replace(44, name.size(), name);
    p[108] = static_cast<char>(source.priority);
    put16(p, 109, source.syncUniverse);
    put16(p, 113, universe);
    // DMP layer: set the properties 0..512, the start code first.
    putFlagsAndLength(p, DmpStart);
    p[117] = 0x02;
    p[118] = static_cast<char>(0xA1);
    put16(p, 119, 0x0000);
    put16(p, 121, 0x0001);
    put16(p, 123, 1 + static_cast<int>(dmx.size()));
    p[125] = 0x00;
    setE131Frame(p, sequence, terminated, dmx);
    return p;
}

void setE131Frame(QByteArray& packet, uint8_t sequence, bool terminated, const DmxSlots& dmx) {
    packet[111] = static_cast<char>(sequence);
    packet[112] = static_cast<char>(terminated ? StreamTerminated : 0);
    std::memcpy(packet.data() + 126, dmx.data(), dmx.size());
}

QByteArray e131SyncPacket(const QByteArray& cid, uint16_t syncUniverse, uint8_t sequence) {
    QByteArray p(SyncPacketSize, '\0');
    putRootLayer(p, 0x00000008, cid); // VECTOR_ROOT_E131_EXTENDED
    putFlagsAndLength(p, FramingStart);
    put32(p, 40, 0x00000001); // VECTOR_E131_EXTENDED_SYNCHRONIZATION
    put16(p, 45, syncUniverse);
    // Two reserved bytes end it, 0.
    setE131SyncSequence(p, sequence);
    return p;
}

void setE131SyncSequence(QByteArray& packet, uint8_t sequence) {
    packet[SyncSequenceAt] = static_cast<char>(sequence);
}

Ipv4Address e131MulticastGroup(uint16_t universe) {
    return Ipv4Address((239u << 24) | (255u << 16) | universe);
}
