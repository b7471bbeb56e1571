#pragma once

#include <vector>

// Laying a tracker's beats on regular grids, wherever the tempo holds steady.

// How sharply the music gets louder, block by block: the rise of the log energy of each block of
// `blockMs` over the one before it (0 where it gets softer). Beats start where it peaks.
struct OnsetCurve {
    double blockMs = 0;
    std::vector<float> rise;
};
OnsetCurve onsetCurve(const std::vector<float>& mono, int sampleRate);

// Every stretch of steady beats becomes a grid: its period and phase are fitted to the beats
// that lie near it, robust to the ones that wander, and then (given the music's onset curve)
// set where the music's own onsets fall best along the whole stretch. Missed beats are filled,
// doubled ones dropped; beats outside such stretches are kept as they are. Whole ms, sorted.
std::vector<int> fitSteadyBeats(const std::vector<double>& beatsMs,
                                const OnsetCurve* onsets = nullptr);
