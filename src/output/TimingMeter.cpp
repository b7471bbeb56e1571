/*
 * Each sent frame updates running figures in place: lateness against its own deadline, and drift
 * against an ideal time that grows by the interval in force.
 */
#include "TimingMeter.h"

#include <algorithm>

double TimingMeter::ms(Duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void TimingMeter::start(Time now) {
    m_start = now;
    m_ideal = Duration::zero();
    m_figures = {};
}

void TimingMeter::frameSent(Time deadline, Time returned, Duration interval) {
    m_ideal += interval;
    const double lateness = ms(returned - deadline);
    TimingFigures& f = m_figures;
    ++f.framesSent;
    f.elapsedMs = ms(returned - m_start);
    f.lastLatenessMs = lateness;
    f.worstLatenessMs = std::max(f.worstLatenessMs, lateness);
    f.lateFrames += lateness > LateMs;
    f.veryLateFrames += lateness > ms(interval) / 2;
    // A stall that re-anchored the schedule shows here, however punctual the frames after it.
    f.driftMs = ms(returned - (m_start + m_ideal));
}
