/*
 * Finds beat times in mono samples and derives the tempo from them. The samples go through aubio
 * block by block, low-rate music being upsampled first. The raw marks then go to fitSteadyBeats
 * together with an onset curve of the same samples. Cancelling comes back as nullopt, while an
 * empty list means that no beats were found.
 */
#include "BeatTracker.h"
#include "BeatGrid.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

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

std::optional<std::vector<int>> findBeats(const std::vector<float>& mono, int sampleRate,
                                          const std::atomic<bool>* cancel) {
    const std::optional<std::vector<double>> raw = trackBeats(mono, sampleRate, cancel);
    if (!raw) {
        return std::nullopt;
    }
    const OnsetCurve onsets = onsetCurve(mono, sampleRate);
    return fitSteadyBeats(*raw, &onsets);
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

double beatTempo(const std::vector<int>& beatsMs) {
    const double interval = medianBeatInterval(beatsMs);
    return interval > 0 ? 60000.0 / interval : 0;
}
