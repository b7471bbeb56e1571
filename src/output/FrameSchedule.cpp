/*
 * Keeps an anchor time and the number of frames taken since it, so a deadline comes from one
 * multiplication and small delays never add up.
 */
#include "FrameSchedule.h"

FrameSchedule::FrameSchedule(Duration interval, Duration keepAlive)
    : m_interval(interval), m_keepAlive(keepAlive) {}

void FrameSchedule::start(Time now) {
    m_anchor = now;
    m_taken = 0;
    m_anythingOut = false;
}

FrameSchedule::Next FrameSchedule::next() const {
    const Time frame = frameDeadline();
    // Before the first frame there is nothing to repeat.
    if (m_keepAlive > Duration::zero() && m_anythingOut && m_lastOut + m_keepAlive < frame) {
        return {Due::KeepAlive, m_lastOut + m_keepAlive};
    }
    return {Due::Frame, frame};
}

FrameSchedule::Time FrameSchedule::takeFrame(Time now) {
    const Time deadline = frameDeadline();
    ++m_taken;
    // With a 100 ms interval, a frame due at 500 and taken at 590 leaves the next due at 600;
    // taken at 601, it moves the next to 701.
    if (now - deadline > m_interval) {
        m_anchor = now;
        m_taken = 0;
    }
    return deadline;
}

void FrameSchedule::sent(Time now) {
    m_lastOut = now;
    m_anythingOut = true;
}

void FrameSchedule::setInterval(Duration interval) {
    // Uses the old interval, so it must come before the new one is stored.
    m_anchor += m_taken * m_interval;
    m_taken = 0;
    m_interval = interval;
}
