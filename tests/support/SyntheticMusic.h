#pragma once

#include <cmath>
#include <random>
#include <vector>

// Music made up for the beat finder: a known beat over a noise floor, mono, at 44.1 kHz.
namespace synthetic {

constexpr int Rate = 44100;

enum class Sound {
    Clicks,     // short sharp clicks over a low noise floor
    ToneBursts, // 60 ms tone bursts over a louder noise
};

// The true beats: from `firstMs` at `bpm` until `untilMs`, then (when `thenBpm` is given) at
// `thenBpm` from `changeMs` on, the first new beat one new period after the last old one.
inline std::vector<double> beatTimes(double firstMs, double bpm, double untilMs, double thenBpm = 0,
                                     double changeMs = 0) {
    std::vector<double> beats;
    const double end = thenBpm > 0 ? changeMs : untilMs;
    for (double t = firstMs; t < end; t += 60000.0 / bpm) {
        beats.push_back(t);
    }
    if (thenBpm > 0) {
        for (double t = beats.back() + 60000.0 / thenBpm; t < untilMs; t += 60000.0 / thenBpm) {
            beats.push_back(t);
        }
    }
    return beats;
}

inline std::vector<float> render(const std::vector<double>& beatsMs, double lengthMs, Sound sound,
                                 unsigned seed = 7) {
    const size_t n = static_cast<size_t>(lengthMs * Rate / 1000);
    std::vector<float> samples(n);
    std::mt19937 random(seed);
    const float floor = sound == Sound::Clicks ? 0.01f : 0.02f;
    std::uniform_real_distribution<float> noise(-floor, floor);
    for (float& s : samples) {
        s = noise(random);
    }
    for (const double beat : beatsMs) {
        const size_t start = static_cast<size_t>(beat * Rate / 1000);
        const size_t length = sound == Sound::Clicks ? Rate / 100 : Rate * 60 / 1000;
        for (size_t i = 0; i < length && start + i < n; ++i) {
            const double t = double(i) / Rate;
            const double wave = sound == Sound::Clicks
                                    ? (i % 2 ? 1.0 : -1.0) * std::exp(-t * 600)
                                    : 0.5 * std::sin(2 * M_PI * 660 * t) * std::exp(-t * 40);
            samples[start + i] += static_cast<float>(0.8 * wave);
        }
    }
    return samples;
}

} // namespace synthetic
