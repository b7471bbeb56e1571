#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <optional>
#include <vector>

// What the header of a piece of music says of it.
struct AudioInfo {
    qint64 durationMs = 0;
    int sampleRate = 0;
    int channels = 0;
};

// From the header / container, which is checked against its end: a file cut short, or one whose
// container knows no length, is as long as what decodes (counted by decoding it, as the windows
// do). A file that cannot be read gives nothing and a Russian reason in `error`.
std::optional<AudioInfo> readAudioInfo(const QString& path, QString* error);

// A whole piece of music decoded.
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved, -1..1

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    std::vector<float> mono() const; // channels averaged
};

// `frames` frames of `channels` interleaved samples with the channels averaged.
std::vector<float> mixedDown(const float* samples, std::size_t frames, int channels);

// Takes decoded music block by block, so that a whole piece need not be held at once.
class AudioBlockSink {
public:
    virtual ~AudioBlockSink() = default;
    // Before the first block; `framesHint` is the header's length, 0 when it does not know.
    virtual void begin(int sampleRate, int channels, qint64 framesHint) = 0;
    // `frames` frames of interleaved samples, -1..1.
    virtual void take(const float* samples, qint64 frames) = 0;
};

// Decodes the whole file on the calling thread into `sink`, with the checks, the cancelling and
// the reasons of decodeAudio below. False when it failed (with a reason) or was cancelled.
bool decodeAudioInto(const QString& path, AudioBlockSink& sink, const std::atomic<bool>* cancel,
                     QString* error);

// Decodes the whole file on the calling thread with no event loop (WAV, FLAC, OGG and MP3);
// `cancel`, when set, is polled between blocks and makes it give up (nothing, with an empty
// error). A file that cannot be read gives nothing and a Russian reason.
std::optional<DecodedAudio> decodeAudio(const QString& path, const std::atomic<bool>* cancel,
                                        QString* error);
