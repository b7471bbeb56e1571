#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// A mono PCM WAV file of the given samples, 16 bits a sample or, at half the size, 8: how the
// examples' generator writes the demo's tune, and how tests and benchmarks make music of a known
// shape.
QByteArray encodeWav(const QList<int16_t>& samples, int sampleRate, int bitsPerSample = 16);
