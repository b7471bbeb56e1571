#pragma once

#include "DmxUniverse.h"

#include <QByteArray>

#include <cstdint>

constexpr uint16_t ArtNetPort = 6454;
constexpr int FirstArtNetUniverse = 0;
constexpr int LastArtNetUniverse = 32767;

// One ArtDmx packet of a whole universe (530 bytes) for the 15-bit port-address.
QByteArray artDmxPacket(uint16_t portAddress, uint8_t sequence, const DmxSlots& dmx);
// The next frame in a packet made by artDmxPacket, in place (its sequence and levels).
void setArtDmxFrame(QByteArray& packet, uint8_t sequence, const DmxSlots& dmx);

// The sequence runs 1..255 and wraps to 1: 0 would tell the node to stop reordering.
inline uint8_t nextArtNetSequence(uint8_t sequence) {
    return sequence >= 255 ? 1 : static_cast<uint8_t>(sequence + 1);
}
