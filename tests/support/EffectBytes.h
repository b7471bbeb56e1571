#pragma once

#include <QByteArray>

#include <cstdint>

// A file image: the type, N little-endian, then 16 blocks of N bytes where channel c, frame f
// holds (c * 3 + f) % 16.
inline QByteArray effectImage(uint8_t type, int frames) {
    QByteArray bytes;
    bytes.append(char(type));
    bytes.append(char(frames & 0xFF));
    bytes.append(char((frames >> 8) & 0xFF));
    for (int c = 1; c <= 16; ++c) {
        for (int f = 1; f <= frames; ++f) {
            bytes.append(char((c * 3 + f) % 16));
        }
    }
    return bytes;
}
