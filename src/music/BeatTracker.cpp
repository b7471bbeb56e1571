#include "BeatTracker.h"
#include "BeatGrid.h"
#include "BeatModule.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr unsigned Window = 1024;
constexpr unsigned Hop = 512;
// Below this rate a window of 1024 samples spans too long for aubio to hear single beats (it finds
// none at all in some 11 kHz files), so such music is tracked at a whole multiple of its rate.
constexpr int LowestTrackedRate = 40000;

// Linear interpolation to `factor` times the rate: the beats are in the envelope, far below the
// frequencies such a plain filter would colour.
std::vector<float> upsampled(const std::vector<float>& mono, int factor) {
    std::vector<float> out;
    out.reserve(mono.size() * size_t(factor));
    for (size_t i = 0; i < mono.size(); ++i) {
        // The last sample has no successor and is held: {0, 1} by a factor of 2 gives 0, 0.5, 1,
        // 1. The length grows by exactly the factor, so times in milliseconds stay the same.
        const float next = i + 1 < mono.size() ? mono[i + 1] : mono[i];
        for (int j = 0; j < factor; ++j) {
            out.push_back(mono[i] + (next - mono[i]) * float(j) / float(factor));
        }
    }
    return out;
}

// Owns the aubio objects, so every return frees them, including when only some could be created.
struct AubioTempo {
    aubio_tempo_t* tempo = nullptr;
    fvec_t* in = nullptr;
    fvec_t* out = nullptr;
    ~AubioTempo() {
        if (tempo) {
            del_aubio_tempo(tempo);
        }
        if (in) {
            del_fvec(in);
        }
        if (out) {
            del_fvec(out);
        }
    }
};

} // namespace

std::optional<std::vector<double>> trackBeats(const std::vector<float>& mono, int sampleRate,
                                              const std::atomic<bool>* cancel) {
    std::vector<double> beats;
    if (sampleRate <= 0 || mono.empty()) {
        return beats;
    }
    if (sampleRate < LowestTrackedRate) {
        // Rounds up to the smallest sufficient factor: 11025 gives 4, tracked at 44100. The
        // product is at least the limit, so the recursion goes one level deep.
        const int factor = (LowestTrackedRate + sampleRate - 1) / sampleRate;
        return trackBeats(upsampled(mono, factor), sampleRate * factor, cancel);
    }
    AubioTempo a;
    a.tempo = new_aubio_tempo("default", Window, Hop, static_cast<uint_t>(sampleRate));
    a.in = new_fvec(Hop);
    a.out = new_fvec(1);
    if (!a.tempo || !a.in || !a.out) {
        return beats;
    }
    for (size_t pos = 0; pos < mono.size(); pos += Hop) {
        // Polled every 256 hops, about 3 seconds of music at 44100, beginning with the first
        // block.
        if (cancel && (pos / Hop) % 256 == 0 && cancel->load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
        const size_t n = std::min<size_t>(Hop, mono.size() - pos);
        std::copy_n(mono.begin() + static_cast<std::ptrdiff_t>(pos), n, a.in->data);
        // A short last block is padded, or samples of the block before would be heard again.
        std::fill(a.in->data + n, a.in->data + Hop, 0.0f);
        aubio_tempo_do(a.tempo, a.in, a.out);
        if (a.out->data[0] != 0) {
            const double ms = aubio_tempo_get_last_ms(a.tempo);
            // Keeps the marks strictly rising, whatever aubio reports.
            if (ms >= 0 && (beats.empty() || ms > beats.back())) {
                beats.push_back(ms);
            }
        }
    }
    return beats;
}

namespace {

// Samples handed to the beats module at a time, mixed down to mono: the whole song is never
// copied.
constexpr std::size_t FeedFrames = 16384;
// The music has died away after the last step whose onset is at least this share of the strong
// ones (the 95th percentile); a tracker would otherwise go on marking beats through the
// reverberation and the silence after the last note.
constexpr double DyingOnset = 0.05;
constexpr double StrongOnsetShare = 0.95;
// A beat is heard at an onset: the tracker's own lag and the onset's length stay well below this.
constexpr double LastBeatAfterOnsetMs = 100;

std::vector<double> beatsWhileTheMusicSounds(const std::vector<double>& beats,
                                             const std::vector<double>& onsets, double stepMs) {
    std::vector<double> sorted(onsets);
    std::sort(sorted.begin(), sorted.end());
    const double strong =
        sorted.empty() ? 0 : sorted[size_t(double(sorted.size() - 1) * StrongOnsetShare)];
    if (strong <= 0 || beats.empty()) {
        return {};
    }
    size_t last = onsets.size();
    while (last > 0 && onsets[last - 1] < DyingOnset * strong) {
        --last;
    }
    const double endMs = double(last) * stepMs + LastBeatAfterOnsetMs;
    std::vector<double> kept;
    for (const double beat : beats) {
        if (beat >= 0 && beat <= endMs) {
            kept.push_back(beat);
        }
    }
    return kept;
}

std::optional<std::vector<int>> aubioBeats(const std::vector<float>& mono, int sampleRate,
                                           const std::atomic<bool>* cancel) {
    const std::optional<std::vector<double>> raw = trackBeats(mono, sampleRate, cancel);
    if (!raw) {
        return std::nullopt;
    }
    const OnsetCurve onsets = onsetCurve(mono, sampleRate);
    return fitSteadyBeats(*raw, &onsets);
}

// The beats that lie within a beat's tolerance of one of `times`.
std::vector<int> beatsNear(const std::vector<int>& beats, const std::vector<double>& times) {
    constexpr double Tolerance = 70;
    std::vector<int> near;
    std::size_t t = 0;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        while (t < times.size() && times[t] < beats[i] - Tolerance) {
            ++t;
        }
        if (t < times.size() && times[t] <= beats[i] + Tolerance) {
            near.push_back(beats[i]);
            ++t;
        }
    }
    return near;
}

} // namespace

BeatSearch::BeatSearch(const std::atomic<bool>* cancel) : m_cancel(cancel) {}

BeatSearch::~BeatSearch() = default;

void BeatSearch::begin(int sampleRate, int channels, qint64 framesHint) {
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_tracker = sampleRate > 0 ? openBeatTracker(sampleRate) : nullptr;
    m_keepMono = true;
    m_mono.clear();
    if (!m_tracker && framesHint > 0) {
        m_mono.reserve(size_t(framesHint));
    }
}

void BeatSearch::take(const float* samples, qint64 frames) {
    if (m_channels <= 0 || frames <= 0) {
        return;
    }
    for (qint64 at = 0; at < frames; at += qint64(FeedFrames)) {
        const std::size_t n = std::min<std::size_t>(FeedFrames, size_t(frames - at));
        const std::vector<float> block =
            mixedDown(samples + size_t(at) * size_t(m_channels), n, m_channels);
        if (m_tracker) {
            m_tracker->feed(block.data(), block.size());
        }
        if (m_keepMono) {
            m_mono.insert(m_mono.end(), block.begin(), block.end());
        }
    }
    // Twice what the module's tempo model needs is surely enough for it: aubio will not be asked.
    if (m_tracker && m_mono.size() > size_t(m_sampleRate) * 15) {
        m_keepMono = false;
        std::vector<float>().swap(m_mono);
    }
}

std::optional<FoundBeats> BeatSearch::found() {
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
        return std::nullopt;
    }
    if (m_sampleRate <= 0 || m_channels <= 0) {
        return FoundBeats{};
    }
    if (m_tracker) {
        if (const std::optional<TrackedBeats> tracked = m_tracker->track()) {
            const std::vector<double> kept =
                beatsWhileTheMusicSounds(tracked->ms, m_tracker->onsets(), m_tracker->stepMs());
            std::vector<double> barTimes;
            for (const std::size_t bar : tracked->bars) {
                if (bar < kept.size()) {
                    barTimes.push_back(tracked->ms[bar]);
                }
            }
            // The module lays its beats on its steps of 11.6 ms, so where the tempo holds they
            // are laid on a grid too, which gives the tempo itself and not the nearest step.
            FoundBeats found{fitSteadyBeats(kept), {}};
            found.bars = beatsNear(found.beats, barTimes);
            return found;
        }
    }
    std::optional<std::vector<int>> beats = aubioBeats(m_mono, m_sampleRate, m_cancel);
    if (!beats) {
        return std::nullopt;
    }
    return FoundBeats{std::move(*beats), {}};
}

std::optional<FoundBeats> findBeatsAndBars(const float* samples, std::size_t frames, int channels,
                                           int sampleRate, const std::atomic<bool>* cancel) {
    BeatSearch search(cancel);
    search.begin(sampleRate, channels, qint64(frames));
    // Handed over in slices, so that a raised `cancel` is seen between them.
    constexpr std::size_t Slice = FeedFrames * 8;
    for (std::size_t at = 0; at < frames; at += Slice) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
        search.take(samples + at * size_t(std::max(channels, 0)),
                    qint64(std::min(Slice, frames - at)));
    }
    return search.found();
}

std::optional<std::vector<int>> findBeats(const std::vector<float>& mono, int sampleRate,
                                          const std::atomic<bool>* cancel) {
    std::optional<FoundBeats> found =
        findBeatsAndBars(mono.data(), mono.size(), 1, sampleRate, cancel);
    if (!found) {
        return std::nullopt;
    }
    return std::move(found->beats);
}

double medianBeatInterval(const std::vector<int>& beatsMs) {
    std::vector<double> intervals;
    for (size_t i = 1; i < beatsMs.size(); ++i) {
        intervals.push_back(beatsMs[i] - beatsMs[i - 1]);
    }
    if (intervals.empty()) {
        return 0;
    }
    const auto mid = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
    std::nth_element(intervals.begin(), mid, intervals.end());
    // nth_element leaves the smaller intervals before mid, so for an even count the lower middle
    // is their maximum: 500, 510, 490, 700 gives (510 + 500) / 2 = 505.
    return intervals.size() % 2 ? *mid : (*mid + *std::max_element(intervals.begin(), mid)) / 2;
}

int beatsPerBar(const std::vector<int>& barIndices) {
    std::map<int, int> counts;
    for (size_t i = 1; i < barIndices.size(); ++i) {
        ++counts[barIndices[i] - barIndices[i - 1]];
    }
    int best = 0, seen = 0;
    for (const auto& [beats, times] : counts) {
        if (times > seen) {
            best = beats;
            seen = times;
        }
    }
    return best;
}

double beatTempo(const std::vector<int>& beatsMs) {
    const double interval = medianBeatInterval(beatsMs);
    return interval > 0 ? 60000.0 / interval : 0;
}
