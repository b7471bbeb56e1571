#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// A mono 16-bit PCM WAV file of the given samples: how the examples' generator writes the demo's
// tune, and how tests and benchmarks make music of a known shape.
QByteArray encodeWav(const QList<int16_t>& samples, int sampleRate);
