#pragma once

#include "FrameSchedule.h"

// How a run has kept its time so far.
struct TimingFigures {
    long long framesSent = 0;
    double elapsedMs = 0;      // from the start to the return of the last frame's write
    double lastLatenessMs = 0; // how long after its deadline the last frame's write returned
    double worstLatenessMs = 0;
    long long lateFrames = 0;     // later than LateMs
    long long veryLateFrames = 0; // later than half an interval
    double driftMs = 0; // how far the last frame is from where it should be since the start
};

// The output thread's bookkeeping: for every frame, its deadline and the moment its write
// returned, both on the monotonic clock. Nothing is allocated per frame; the figures are a few
// numbers kept up to date.
class TimingMeter {
public:
    using Time = FrameSchedule::Time;
    using Duration = FrameSchedule::Duration;
    static constexpr double LateMs = 2.0;

    // The frame schedule starts at `now`.
    void start(Time now);
    // A frame due at `deadline` whose write returned at `returned`; `interval` is the interval
    // it was sent at. A frame sent where the run should be.
    void frameSent(Time deadline, Time returned, Duration interval);

    const TimingFigures& figures() const { return m_figures; }

    static double ms(Duration d);

private:
    Time m_start{};
    Duration m_ideal{}; // where the last frame should be, counted from the start
    TimingFigures m_figures;
};
