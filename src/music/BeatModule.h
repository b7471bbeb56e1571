#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// What the tracker found: the beats in ms of the music, sorted, and the indices of those that
// start a bar (none where it could not tell).
struct TrackedBeats {
    std::vector<double> ms;
    std::vector<std::size_t> bars;
};

// The beat tracker of the beats module (lumivor_beats): the music's onsets heard as the complex
// spectral difference of its spectrum step by step, the tempo followed through the song by a
// hidden Markov model over the onsets' periodicity, and the beats laid by dynamic programming
// along the onsets at that tempo (the tempo tracker of the Queen Mary DSP library); then the
// first beat of each bar, where a meter of three or four stands out. It follows a tempo that
// changes and keeps to the beat through swing and soft note starts, where the plain tracker
// locks onto the swung eighth or falls behind. The library brings its linear algebra libraries,
// so it is loaded only when beats are first looked for.
class OnsetBeatTracker {
public:
    virtual ~OnsetBeatTracker() = default;
    // The next mono samples of the music, any number at a time.
    virtual void feed(const float* samples, std::size_t count) = 0;
    // The beats and bars of all that was fed; nothing when the music is too short for the tempo
    // model (some 7 s).
    virtual std::optional<TrackedBeats> track() = 0;
    // The onset strength of each step of `stepMs()` of what was fed.
    virtual const std::vector<double>& onsets() const = 0;
    virtual double stepMs() const = 0;
};

// The beats module, loaded once from `path` and kept, like the sound module.
struct BeatModule {
    using Open = OnsetBeatTracker* (*)(int sampleRate);
    Open open = nullptr;
    QString problem; // why it could not be loaded; empty when it was
};
BeatModule loadBeatModule(const QString& path);
QString beatModulePath();

// A tracker for music at `sampleRate`, or none when the module cannot be loaded (said once on
// standard error).
std::unique_ptr<OnsetBeatTracker> openBeatTracker(int sampleRate);
