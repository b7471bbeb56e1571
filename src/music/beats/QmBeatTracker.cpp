// The program's beats module: the beat tracker over the Queen Mary DSP library. It is loaded when
// beats are first looked for, so nothing else here is reached from the program directly.
#include "BeatModule.h"

#include <QtGlobal>

#include <dsp/onsets/DetectionFunction.h>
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
          m_detector(configFor(m_step)) {
        m_frame.reserve(std::size_t(4 * m_step));
    }

    void feed(const float* samples, std::size_t count) override {
        const std::size_t frameLength = std::size_t(2 * m_step);
        for (std::size_t i = 0; i < count; ++i) {
            m_frame.push_back(samples[i]);
            if (m_frame.size() == frameLength) {
                m_onsets.push_back(m_detector.processTimeDomain(m_frame.data()));
                m_frame.erase(m_frame.begin(), m_frame.begin() + m_step);
            }
        }
    }

    std::optional<std::vector<double>> beatsMs() override {
        if (m_onsets.size() < SettlingSteps + TempoWindowSteps) {
            return std::nullopt;
        }
        const std::vector<double> onsets(m_onsets.begin() + SettlingSteps, m_onsets.end());
        TempoTrackV2 tracker{float(m_rate), std::size_t(m_step)};
        std::vector<double> periods(onsets.size(), 0.0), tempi, beats;
        tracker.calculateBeatPeriod(onsets, periods, tempi, 120.0, false);
        tracker.calculateBeats(onsets, periods, beats, 0.9, 4.0);
        std::vector<double> ms;
        ms.reserve(beats.size());
        for (const double beat : beats) {
            // A beat at step b of the onsets (after the settling steps) marks the frame that
            // starts two steps later; on real songs the onset it answers to lies a step after
            // that frame's start, which is where the mark is put.
            ms.push_back((beat + 1) * stepMs());
        }
        return ms;
    }

    const std::vector<double>& onsets() const override { return m_onsets; }
    double stepMs() const override { return 1000.0 * m_step / m_rate; }

private:
    int m_rate;
    int m_step;
    DetectionFunction m_detector;
    std::vector<double> m_frame;
    std::vector<double> m_onsets;
};

} // namespace

extern "C" Q_DECL_EXPORT OnsetBeatTracker* lumivorOpenBeatTracker(int sampleRate) {
    return sampleRate > 0 ? new QmBeatTracker(sampleRate) : nullptr;
}
