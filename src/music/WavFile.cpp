/*
 * Builds a mono WAV file in memory, a 44-byte header and then the little-endian samples, with the
 * sizes worked out first because the header states them ahead of the data.
 */
#include "WavFile.h"

#include <QtEndian>

namespace {
void put32(QByteArray& out, uint32_t v) {
    const uint32_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}
void put16(QByteArray& out, uint16_t v) {
    const uint16_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
} // namespace

QByteArray encodeWav(const QList<int16_t>& samples, int sampleRate, int bitsPerSample) {
    // A depth other than 8 is written as 16 bits.
    const bool eightBits = bitsPerSample == 8;
    const uint16_t bytesPerSample = eightBits ? 1 : 2;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * bytesPerSample);
    QByteArray out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples of 16 bits give 36 + 200 = 236.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate) * bytesPerSample);
    put16(out, bytesPerSample);
    put16(out, bytesPerSample * 8);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : samples) {
        // The shift keeps the high byte: -32768 becomes 0 and 32767 becomes 255.
        if (eightBits) {
            // 8-bit WAV samples are unsigned, silence at 128.
            out += static_cast<char>((s >> 8) + 128);
        } else {
            put16(out, static_cast<uint16_t>(s));
        }
    }
    return out;
}
