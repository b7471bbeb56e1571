#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The E1.31 packets a receiver got, one word each: "u1=3" for the data of universe 1 with
// channel 1 at 3 (of 16 levels), "sync3" for the synchronisation of universe 3; terminated
// packets are left out.
inline QStringList sacnDescribed(const std::vector<QByteArray>& packets) {
    QStringList lines;
    for (const QByteArray& p : packets) {
        const auto byte = [&p](int at) { return static_cast<uint8_t>(p[at]); };
        if (p.size() == 49) {
            lines << QStringLiteral("sync%1").arg(byte(45) << 8 | byte(46));
        } else if ((byte(112) & 0x40) == 0) {
            lines << QStringLiteral("u%1=%2").arg(byte(114)).arg(byte(126) / 17);
        }
    }
    return lines;
}
