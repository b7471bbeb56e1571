/*
 * Reduces decoded samples to one peak per 0.1 s and finds the loudest peak in a span of track
 * time. waveformOf() does the reduction in one forward pass, computeWaveform() puts the decoding
 * before it, and peakBetween() reads only the finished peaks.
 */
#include "Waveform.h"

#include "AudioFile.h"

#include <algorithm>
#include <cmath>

Waveform waveformOf(const DecodedAudio& audio) {
    Waveform waveform;
    const qint64 rate = audio.sampleRate;
    const int channels = audio.channels;
    const qint64 frames = audio.frames();
    if (rate <= 0 || frames <= 0) {
        return waveform;
    }
    // Frame k begins at the first sample at or after k / 10 s; walking from boundary to boundary
    // instead of dividing at every sample keeps a five-minute file well under a second.
    const qint64 count = (frames * 10 + rate - 1) / rate;
    // The count is rounded up so that a partial last frame has a peak: 44101 samples at 44100 Hz
    // make 11 frames.
    waveform.peaks.resize(count);
    const float* data = audio.samples.data();
    qint64 sample = 0;
    for (qint64 k = 0; k < count; ++k) {
        // At 11025 Hz frame 0 ends before sample (11025 + 9) / 10 = 1103, as the boundary lies at
        // 1102.5.
        const qint64 end = std::min(frames, ((k + 1) * rate + 9) / 10);
        float peak = 0.0f;
        for (; sample < end; ++sample) {
            for (int c = 0; c < channels; ++c) {
                peak = std::max(peak, std::abs(data[sample * channels + c]));
            }
        }
        waveform.peaks[k] = std::min(peak, 1.0f);
    }
    waveform.durationMs = frames * 1000 / rate;
    return waveform;
}

std::optional<Waveform> computeWaveform(const QString& path, QString* error) {
    const std::optional<DecodedAudio> audio = decodeAudio(path, nullptr, error);
    if (!audio) {
        return std::nullopt;
    }
    return waveformOf(*audio);
}

float peakBetween(const Waveform& waveform, double fromMs, double toMs, int offsetMs) {
    const double from = (fromMs - offsetMs) / Waveform::FrameMs;
    const double to = (toMs - offsetMs) / Waveform::FrameMs;
    // With an offset of 500, the span 450 to 720 ms becomes -0.5 to 2.2 and takes in frames 0 to
    // 2.
    const qsizetype first = std::max<qsizetype>(0, qsizetype(std::floor(from)));
    const qsizetype last = std::min<qsizetype>(waveform.peaks.size(), qsizetype(std::ceil(to)));
    float peak = 0.0f;
    for (qsizetype k = first; k < last; ++k) {
        peak = std::max(peak, waveform.peaks[k]);
    }
    return peak;
}
