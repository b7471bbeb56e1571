#pragma once

#include <QList>
#include <QString>

#include <optional>

struct DecodedAudio;

// The loudness of a piece of music frame by frame: the largest sample, 0..1, of every 0.1 s of
// it, which is one track frame at the normal speed.
struct Waveform {
    static constexpr int FrameMs = 100;

    QList<float> peaks;
    qint64 durationMs = 0;
};

// Frame k holds the samples from k / 10 s up to, not including, (k + 1) / 10 s, counted from the
// first sample; every channel counts and a peak is capped at 1.
Waveform waveformOf(const DecodedAudio& audio);

// Decodes the whole file in the calling thread (no event loop) and returns its waveform. A file
// that cannot be read gives nothing and a Russian reason.
std::optional<Waveform> computeWaveform(const QString& path, QString* error);

// The loudest peak heard over the track time [fromMs, toMs) when the music starts `offsetMs`
// after frame 1: every music frame that overlaps the span counts; 0 where no music plays.
float peakBetween(const Waveform& waveform, double fromMs, double toMs, int offsetMs);
