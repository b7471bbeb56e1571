#pragma once

#include "DmxUniverse.h"
#include "Ipv4Address.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Who sends an E1.31 stream: the 16-byte component identifier that stays the same for this user,
// the name receivers show, and the priority a receiver uses to choose between sources. With a
// synchronisation universe, receivers hold each data packet until that universe's
// synchronisation packet comes, so that every universe of a frame changes at the same moment.
struct E131Source {
    QByteArray cid;
    QString name;
    uint8_t priority = 100;
    uint16_t syncUniverse = 0; // 0: receivers show each packet as it comes
};

constexpr uint16_t E131Port = 5568;
constexpr int FirstE131Universe = 1;
constexpr int LastE131Universe = 63999;

// One E1.31 data packet of a whole universe (638 bytes). A terminated packet tells receivers
// that this source is gone, so that they stop holding its last levels at once.
QByteArray e131DataPacket(const E131Source& source, uint16_t universe, uint8_t sequence,
                          bool terminated, const DmxSlots& dmx);
// The next frame of a stream in a packet made by e131DataPacket, in place: only the sequence, the
// terminated flag and the levels change from packet to packet, and a sender that keeps its packet
// allocates nothing per frame.
void setE131Frame(QByteArray& packet, uint8_t sequence, bool terminated, const DmxSlots& dmx);

// The synchronisation packet of `syncUniverse` (49 bytes), sent after a frame's data packets: the
// receivers show the frame when it comes. Its sequence numbers are its own, not the data's.
QByteArray e131SyncPacket(const QByteArray& cid, uint16_t syncUniverse, uint8_t sequence);
// The next synchronisation of a packet made by e131SyncPacket, in place.
void setE131SyncSequence(QByteArray& packet, uint8_t sequence);

// Receivers of a universe join the group 239.255.(universe high byte).(universe low byte).
Ipv4Address e131MulticastGroup(uint16_t universe);
