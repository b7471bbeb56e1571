#pragma once

class OnsetBeatTracker;

#include "AudioFile.h"
#include "FoundBeats.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The beats of a piece of music, found from its samples by the beats module's tracker
// (BeatModule.h), which follows the tempo through the song. Without the module, or for music too
// short for its tempo model, aubio's tempo tracker hears them instead; its marks wander by tens of
// milliseconds on a steady beat and it takes a second or two to lock on, so where the tempo holds
// they are laid on a regular grid, which also fills the beats it missed and drops the ones it
// heard twice. The module's marks stop where the music dies away.

// The beats of music handed over block by block as it is decoded (decodeAudioInto), so that a
// song need not be held whole to find them.
class BeatSearch final : public AudioBlockSink {
public:
    explicit BeatSearch(const std::atomic<bool>* cancel = nullptr);
    ~BeatSearch() override;
    void begin(int sampleRate, int channels, qint64 framesHint) override;
    void take(const float* samples, qint64 frames) override;
    // The beats of all that was taken, as findBeats gives them, and those that start a bar
    // (none where they could not be told: aubio's tracker does not look for them).
    std::optional<FoundBeats> found();

private:
    const std::atomic<bool>* m_cancel;
    int m_sampleRate = 0;
    int m_channels = 0;
    std::unique_ptr<OnsetBeatTracker> m_tracker;
    // The music as aubio needs it, kept while it may still be needed: without the module, or
    // until the music is long enough for the module's tempo model.
    std::vector<float> m_mono;
    bool m_keepMono = true;
};

// Beat times in whole milliseconds of mono music, sorted. Nothing when `cancel` was raised while
// working; silence gives an empty list.
std::optional<std::vector<int>> findBeats(const std::vector<float>& mono, int sampleRate,
                                          const std::atomic<bool>* cancel = nullptr);
// The beats and the bars of `frames` frames of `channels` interleaved samples.
std::optional<FoundBeats> findBeatsAndBars(const float* samples, std::size_t frames, int channels,
                                           int sampleRate,
                                           const std::atomic<bool>* cancel = nullptr);

// aubio's own marks, in milliseconds, before any fitting.
std::optional<std::vector<double>> trackBeats(const std::vector<float>& mono, int sampleRate,
                                              const std::atomic<bool>* cancel = nullptr);

// The median interval between successive beats, in ms; 0 with fewer than two beats.
double medianBeatInterval(const std::vector<int>& beatsMs);
// The most common count of beats from one bar's first beat to the next, given the indices of the
// beats that start a bar; 0 with fewer than two bars.
int beatsPerBar(const std::vector<int>& barIndices);
// 60000 / the median interval; 0 with fewer than two beats.
double beatTempo(const std::vector<int>& beatsMs);
