#include "BeatGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A stretch is laid on a grid only when it holds this many beats that fit it; shorter runs are
// too few to tell a steady tempo from chance.
constexpr size_t MinSteadyBeats = 8;
// A beat fits the grid when it lies within this share of a period of a grid point: aubio's
// wandering stays well inside it, while a doubled beat (half way) and a changed tempo fall out.
constexpr double FitShare = 0.3;
// This many beats in a row off the grid end the stretch, and so does a gap of this many periods
// without a beat: a break in the music need not come back on the same grid.
constexpr int MaxMisfits = 4;
constexpr double MaxGapPeriods = 8;
// The tempo has changed when the median of this many intervals in a row (each over the grid
// points it spans) is off the period by more than this share.
constexpr size_t TempoWindow = 6;
constexpr double TempoChange = 0.04;
// A grid whose every other point finds under this share of the onsets the others find is a
// beat heard twice as fast as it goes: the strong half is the beat.
constexpr double WeakHalf = 0.5;
// A grid reaches on past its first and last fitted beats while the music still has an onset on
// its next point at least this share of the median one on its fitted points: a tracker takes a
// while to follow a change of tempo, and the music itself says where the old beat went on and
// the new one began.
constexpr double ReachOnset = 0.5;
// The onset search moves the fitted period by at most this share and the phase by at most a
// third of a period: the tracker's beats have already found the tempo, the onsets only settle it.
constexpr double PeriodSearch = 0.02;
constexpr double PhaseSearch = 1.0 / 3;

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    if (values.size() % 2) {
        return *mid;
    }
    return (*mid + *std::max_element(values.begin(), mid)) / 2;
}

// A steady stretch: the beats that fit it, each with its grid point k (the first beat is 0).
struct Stretch {
    std::vector<double> k, t;
    std::vector<size_t> index; // of each beat among the tracker's
    size_t end = 0;            // one past the last beat that fitted
    // The grid: point k lies at centre + period * (k - middle).
    double middle = 0, centre = 0, period = 0;

    double at(double point) const { return centre + period * (point - middle); }
};

// A running least-squares line while the stretch grows; the final fit is a robust one.
struct RunningFit {
    double n = 0, sk = 0, st = 0, skk = 0, skt = 0, phase = 0, period = 0;
    void add(double k, double t) {
        n += 1;
        sk += k;
        st += t;
        skk += k * k;
        skt += k * t;
        const double d = n * skk - sk * sk;
        if (n >= 2 && d > 0) {
            period = (n * skt - sk * st) / d;
            phase = (st - period * sk) / n;
        }
    }
};

Stretch growStretch(const std::vector<double>& beats, size_t begin) {
    Stretch s;
    s.end = begin + 1;
    std::vector<double> intervals;
    for (size_t i = begin + 1; i < beats.size() && intervals.size() < MinSteadyBeats; ++i) {
        intervals.push_back(beats[i] - beats[i - 1]);
    }
    RunningFit fit;
    fit.add(0, beats[begin]);
    fit.phase = beats[begin];
    fit.period = median(intervals);
    if (fit.period <= 0) {
        return s;
    }
    s.k.push_back(0);
    s.t.push_back(beats[begin]);
    s.index.push_back(begin);
    int misfits = 0;
    std::vector<double> ratios;
    for (size_t i = begin + 1; i < beats.size() && misfits < MaxMisfits; ++i) {
        const double span = (beats[i] - beats[i - 1]) / fit.period;
        ratios.push_back(span / std::max(1.0, std::round(span)));
        if (ratios.size() >= TempoWindow &&
            std::abs(median({ratios.end() - TempoWindow, ratios.end()}) - 1) > TempoChange) {
            // The stretch ends before the first of those intervals.
            const size_t changed = i - TempoWindow;
            while (s.index.size() > 1 && s.index.back() >= changed) {
                s.k.pop_back();
                s.t.pop_back();
                s.index.pop_back();
            }
            s.end = s.index.back() + 1;
            return s;
        }
        const double k = std::round((beats[i] - fit.phase) / fit.period);
        if (k - s.k.back() > MaxGapPeriods) {
            break;
        }
        const double off = beats[i] - (fit.phase + fit.period * k);
        if (std::abs(off) > FitShare * fit.period || k < s.k.back()) {
            ++misfits;
            continue;
        }
        misfits = 0;
        if (k > s.k.back()) {
            fit.add(k, beats[i]);
            s.k.push_back(k);
            s.t.push_back(beats[i]);
            s.index.push_back(i);
        }
        s.end = i + 1;
    }
    return s;
}

// The period as the median slope between beats half the stretch apart, the phase as the median
// of what is left: beats that wander for a while pull neither.
void fitRobustly(Stretch& s) {
    const size_t n = s.k.size();
    const size_t half = n / 2;
    std::vector<double> slopes;
    for (size_t i = 0; i + half < n; ++i) {
        slopes.push_back((s.t[i + half] - s.t[i]) / (s.k[i + half] - s.k[i]));
    }
    s.period = median(std::move(slopes));
    s.middle = std::round(s.k.back() / 2);
    std::vector<double> centres;
    for (size_t i = 0; i < n; ++i) {
        centres.push_back(s.t[i] - s.period * (s.k[i] - s.middle));
    }
    s.centre = median(std::move(centres));
}

// The onsets found on the grid's points from `first` on, every `every` points.
double onsetScore(const Stretch& s, const OnsetCurve& onsets, double centre, double period,
                  double first = 0, double every = 1) {
    double score = 0;
    const double last = s.k.back();
    for (double k = first; k <= last; k += every) {
        const double block = (centre + period * (k - s.middle)) / onsets.blockMs;
        const long long b = std::llround(block);
        if (b >= 0 && b < static_cast<long long>(onsets.rise.size())) {
            score += onsets.rise[static_cast<size_t>(b)];
        }
    }
    return score;
}

// Moves the grid to where the music's onsets fall best on it: every period in steps that move
// the ends of the stretch (its middle held) by a block, each with every phase in steps of a block.
// The periods are tried coarsely first and then finely around the best of them, which finds the
// same grid in a fraction of the time on a long song.
void settleOnOnsets(Stretch& s, const OnsetCurve& onsets) {
    constexpr double Coarse = 8;
    const double fine = 2 * onsets.blockMs / std::max(1.0, s.k.back());
    const double reach = PhaseSearch * s.period;
    double bestCentre = s.centre, bestPeriod = s.period, bestScore = -1;
    const auto search = [&](double from, double to, double step) {
        const double centre = s.centre;
        for (double p = from; p <= to; p += step) {
            for (double c = centre - reach; c <= centre + reach; c += onsets.blockMs) {
                const double score = onsetScore(s, onsets, c, p);
                if (score > bestScore) {
                    bestScore = score;
                    bestCentre = c;
                    bestPeriod = p;
                }
            }
        }
    };
    search(s.period * (1 - PeriodSearch), s.period * (1 + PeriodSearch), Coarse * fine);
    const double around = bestPeriod;
    search(around - Coarse * fine, around + Coarse * fine, fine);
    s.centre = bestCentre;
    s.period = bestPeriod;
}

float onsetAt(const OnsetCurve& onsets, double ms) {
    const long long b = std::llround(ms / onsets.blockMs);
    return b >= 0 && b < static_cast<long long>(onsets.rise.size()) ? onsets.rise[size_t(b)] : 0.0f;
}

// The grid points, from `first` to `last`, widened while the music bears them out.
std::pair<double, double> reach(const Stretch& s, const OnsetCurve& onsets, double first,
                                double last, double every) {
    std::vector<double> found;
    for (double k = first; k <= last; k += every) {
        found.push_back(onsetAt(onsets, s.at(k)));
    }
    const double floor = ReachOnset * median(std::move(found));
    while (s.at(first - every) >= 0 && onsetAt(onsets, s.at(first - every)) >= floor && floor > 0) {
        first -= every;
    }
    while (s.at(last + every) / onsets.blockMs < double(onsets.rise.size()) &&
           onsetAt(onsets, s.at(last + every)) >= floor && floor > 0) {
        last += every;
    }
    return {first, last};
}

// Keeps the strong half of a grid heard twice as fast as its beat: returns the first point of
// the grid to keep and the step between the points kept.
std::pair<double, double> beatHalf(const Stretch& s, const OnsetCurve& onsets) {
    const double even = onsetScore(s, onsets, s.centre, s.period, 0, 2);
    const double odd = onsetScore(s, onsets, s.centre, s.period, 1, 2);
    if (odd < WeakHalf * even) {
        return {0, 2};
    }
    if (even < WeakHalf * odd) {
        return {1, 2};
    }
    return {0, 1};
}

} // namespace

OnsetCurve onsetCurve(const std::vector<float>& mono, int sampleRate) {
    OnsetCurve curve;
    // Blocks of about 5 ms: fine enough to place a beat, coarse enough to be cheap.
    const size_t block = static_cast<size_t>(std::max(1, sampleRate / 200));
    curve.blockMs = 1000.0 * double(block) / std::max(1, sampleRate);
    curve.rise.reserve(mono.size() / block + 1);
    double previous = 0;
    for (size_t start = 0; start < mono.size(); start += block) {
        const size_t end = std::min(mono.size(), start + block);
        double energy = 0;
        for (size_t i = start; i < end; ++i) {
            energy += double(mono[i]) * mono[i];
        }
        const double level = std::log(energy / double(end - start) + 1e-10);
        curve.rise.push_back(start == 0 ? 0.0f : float(std::max(0.0, level - previous)));
        previous = level;
    }
    return curve;
}

std::vector<int> fitSteadyBeats(const std::vector<double>& beatsMs, const OnsetCurve* onsets) {
    std::vector<double> out;
    size_t i = 0;
    while (i < beatsMs.size()) {
        Stretch s = growStretch(beatsMs, i);
        if (s.k.size() < MinSteadyBeats) {
            out.push_back(beatsMs[i]);
            ++i;
            continue;
        }
        fitRobustly(s);
        std::pair<double, double> points{0, 1};
        std::pair<double, double> range{0, s.k.back()};
        if (onsets && onsets->blockMs > 0) {
            settleOnOnsets(s, *onsets);
            points = beatHalf(s, *onsets);
            range = reach(s, *onsets, points.first, s.k.back(), points.second);
        }
        // The tracker's beats the widened grid now covers give way to it.
        const double from = s.at(range.first) - s.period * points.second / 2;
        while (!out.empty() && out.back() > from) {
            out.pop_back();
        }
        for (double k = range.first; k <= range.second; k += points.second) {
            out.push_back(s.at(k));
        }
        const double to = s.at(range.second) + s.period * points.second / 2;
        size_t next = s.end;
        while (next < beatsMs.size() && beatsMs[next] < to) {
            ++next;
        }
        s.end = next;
        i = s.end;
    }
    std::vector<int> ms;
    ms.reserve(out.size());
    for (const double t : out) {
        const int v = static_cast<int>(std::lround(t));
        // A kept beat right on the edge of a grid can land on (or before) the grid's last beat.
        if (v >= 0 && (ms.empty() || v > ms.back())) {
            ms.push_back(v);
        }
    }
    return ms;
}
