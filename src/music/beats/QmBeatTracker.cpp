// The program's beats module: the beat tracker over the Queen Mary DSP library. It is loaded when
// beats are first looked for, so nothing else here is reached from the program directly.
#include "BeatModule.h"

#include <QtGlobal>

#include <dsp/onsets/DetectionFunction.h>
#include <dsp/tempotracking/DownBeat.h>
#include <dsp/tempotracking/TempoTrackV2.h>

#include <algorithm>
#include <cmath>

namespace {

// The library's tempo model is made for onsets every 11.61 ms (512 samples at 44.1 kHz) and
// looks at them in windows of 512 steps, moved by 128.
constexpr double StepSeconds = 0.01161;
constexpr std::size_t TempoWindowSteps = 512 + 128;
// The first two onset values only fill the detector's history.
constexpr std::size_t SettlingSteps = 2;
// The bars are looked for in the music brought down to some 2.7 kHz, where the library's finder
// of first beats works. It takes the music in steps of a whole number of downsampled samples, so
// its step is the onsets' step rounded down to one.
constexpr double DownbeatRate = 2000;
constexpr int LargestDecimation = 64;
// The meters told apart: three beats to a bar and four (two to a bar come out as four).
constexpr int Meters[] = {3, 4};

int decimationFor(int sampleRate) {
    int factor = 1;
    while (factor < LargestDecimation && sampleRate / (2.0 * factor) >= DownbeatRate) {
        factor *= 2;
    }
    return factor;
}

int barStepFor(int step, int decimation) {
    return std::max(1, step / decimation) * decimation;
}

DFConfig configFor(int step) {
    DFConfig config{};
    config.stepSize = unsigned(step);
    config.frameLength = unsigned(2 * step);
    config.DFType = DF_COMPLEXSD;
    config.dbRise = 3;
    config.adaptiveWhitening = false;
    config.whiteningRelaxCoeff = -1;
    config.whiteningFloor = -1;
    return config;
}

class QmBeatTracker final : public OnsetBeatTracker {
public:
    explicit QmBeatTracker(int sampleRate)
        : m_rate(sampleRate), m_step(std::max(1, int(std::lround(sampleRate * StepSeconds)))),
          m_decimation(decimationFor(sampleRate)), m_barStep(barStepFor(m_step, m_decimation)),
          m_detector(configFor(m_step)),
          m_downbeats(float(sampleRate), std::size_t(m_decimation), std::size_t(m_barStep)) {
        m_frame.reserve(std::size_t(4 * m_step));
        m_barFrame.reserve(std::size_t(m_barStep));
    }

    void feed(const float* samples, std::size_t count) override {
        const std::size_t frameLength = std::size_t(2 * m_step);
        for (std::size_t i = 0; i < count; ++i) {
            m_frame.push_back(samples[i]);
            if (m_frame.size() == frameLength) {
                m_onsets.push_back(m_detector.processTimeDomain(m_frame.data()));
                m_frame.erase(m_frame.begin(), m_frame.begin() + m_step);
            }
            m_barFrame.push_back(float(samples[i]));
            if (m_barFrame.size() == std::size_t(m_barStep)) {
                m_downbeats.pushAudioBlock(m_barFrame.data());
                m_barFrame.clear();
            }
        }
    }

    std::optional<TrackedBeats> track() override {
        if (m_onsets.size() < SettlingSteps + TempoWindowSteps) {
            return std::nullopt;
        }
        const std::vector<double> onsets(m_onsets.begin() + SettlingSteps, m_onsets.end());
        TempoTrackV2 tracker{float(m_rate), std::size_t(m_step)};
        std::vector<double> periods(onsets.size(), 0.0), tempi, beats;
        tracker.calculateBeatPeriod(onsets, periods, tempi, 120.0, false);
        tracker.calculateBeats(onsets, periods, beats, 0.9, 4.0);
        TrackedBeats tracked;
        tracked.ms.reserve(beats.size());
        for (const double beat : beats) {
            // A beat at step b of the onsets (after the settling steps) marks the frame that
            // starts two steps later; on real songs the onset it answers to lies a step after
            // that frame's start, which is where the mark is put.
            tracked.ms.push_back((beat + 1) * stepMs());
        }
        tracked.bars = barsOf(beats);
        return tracked;
    }

    const std::vector<double>& onsets() const override { return m_onsets; }
    double stepMs() const override { return 1000.0 * m_step / m_rate; }

private:
    // The beats that start a bar, for the meter whose first beats stand out most from the others
    // in the change of the music's spectrum from beat to beat.
    std::vector<std::size_t> barsOf(const std::vector<double>& beats) {
        if (beats.size() < 8) {
            return {};
        }
        std::size_t length = 0;
        const float* audio = m_downbeats.getBufferedAudio(length);
        // The beats in the bar finder's steps.
        std::vector<double> inBarSteps;
        for (const double beat : beats) {
            inBarSteps.push_back(beat * m_step / m_barStep);
        }
        std::vector<std::size_t> best;
        double bestContrast = 0;
        for (const int meter : Meters) {
            m_downbeats.setBeatsPerBar(meter);
            std::vector<int> firsts;
            m_downbeats.findDownBeats(audio, length, inBarSteps, firsts);
            std::vector<double> change;
            m_downbeats.getBeatSD(change);
            if (firsts.empty() || change.empty()) {
                continue;
            }
            // change[i] is the change into beat i + 1, from the beat before it.
            const int phase = firsts.front() % meter;
            double atFirsts = 0, all = 0;
            int counted = 0;
            for (std::size_t i = 0; i < change.size(); ++i) {
                all += change[i];
                if (int((i + 1) % std::size_t(meter)) == phase) {
                    atFirsts += change[i];
                    ++counted;
                }
            }
            const double contrast =
                all > 0 && counted > 0 ? (atFirsts / counted) / (all / double(change.size())) : 0;
            if (contrast > bestContrast) {
                bestContrast = contrast;
                best.clear();
                for (const int first : firsts) {
                    if (first >= 0 && std::size_t(first) < beats.size()) {
                        best.push_back(std::size_t(first));
                    }
                }
            }
        }
        return best;
    }

    int m_rate;
    int m_step;
    int m_decimation;
    int m_barStep;
    DetectionFunction m_detector;
    DownBeat m_downbeats;
    std::vector<double> m_frame;
    std::vector<float> m_barFrame;
    std::vector<double> m_onsets;
};

} // namespace

extern "C" Q_DECL_EXPORT OnsetBeatTracker* lumivorOpenBeatTracker(int sampleRate) {
    return sampleRate > 0 ? new QmBeatTracker(sampleRate) : nullptr;
}
