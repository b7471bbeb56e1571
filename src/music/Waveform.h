#pragma once

#include <QList>
#include <QString>

#include <optional>

class QAudioBuffer;

// The loudness of a piece of music frame by frame: the largest sample, 0..1, of every 0.1 s of
// it, which is one track frame at the normal speed.
struct Waveform {
    static constexpr int FrameMs = 100;

    QList<float> peaks;
    qint64 durationMs = 0;
};

// Folds decoded audio into frame peaks as it arrives. Frame k holds the samples from k / 10 s up
// to, not including, (k + 1) / 10 s, counted from the first sample whatever the buffers' sizes;
// every channel counts.
class PeakAccumulator {
public:
    void add(const QAudioBuffer& buffer);
    Waveform result() const;

private:
    template <typename Sample>
    void addSamples(const Sample* data, qsizetype frames, int channels, float scale, float zero);

    QList<float> m_peaks;
    qint64 m_samples = 0; // per channel, so far
    int m_rate = 0;
};

// Decodes the whole file through the system's audio framework in the calling thread (which needs
// no running event loop of its own) and returns its waveform. A file the framework cannot read
// gives nothing and a Russian reason.
std::optional<Waveform> computeWaveform(const QString& path, QString* error);

// The loudest peak heard over the track time [fromMs, toMs) when the music starts `offsetMs`
// after frame 1: every music frame that overlaps the span counts; 0 where no music plays.
float peakBetween(const Waveform& waveform, double fromMs, double toMs, int offsetMs);
