/*
 * Lays out an ArtDmx packet as an 18-byte header and the slot levels, and refreshes it in place at
 * fixed offsets, so a change of the header must be matched in both offsets.
 */
#include "ArtNetPacket.h"

#include <cstring>

namespace {
constexpr int SequenceAt = 12;
constexpr int DmxAt = 18;
} // namespace

QByteArray artDmxPacket(uint16_t portAddress, uint8_t sequence, const DmxSlots& dmx) {
    // The length of 8 takes in the literal's terminating zero, which is part of the identifier.
    QByteArray p("Art-Net", 8);
    const int length = static_cast<int>(dmx.size());
    // Port-address 0x0123 goes out as 0x23, 0x01, but the length 512 as 0x02, 0x00.
    const char header[] = {
        0x00,
        0x50, // OpDmx, low byte first
        0x00,
        14, // protocol version, high byte first
        static_cast<char>(sequence),
        0x00,                                         // physical input port
        static_cast<char>(portAddress & 0xFF),        // SubUni
        static_cast<char>((portAddress >> 8) & 0x7F), // Net
        static_cast<char>(length >> 8),
        static_cast<char>(length & 0xFF),
    };
    p.append(header, sizeof header);
    p.append(reinterpret_cast<const char*>(dmx.data()), length);
    return p;
}

void setArtDmxFrame(QByteArray& packet, uint8_t sequence, const DmxSlots& dmx) {
    packet[SequenceAt] = static_cast<char>(sequence);
    std::memcpy(packet.data() + DmxAt, dmx.data(), dmx.size());
}
