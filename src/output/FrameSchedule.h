#pragma once

#include <chrono>

// When the frames of a run and the keep-alive copies between them fall due, on the monotonic
// clock. Frame k of a run falls due at start + k * interval, however long the show runs.
//
// A frame whose deadline has already passed goes out at once and the schedule stays: every frame
// is part of the show and the counter must not jump, and the following frames are back on their
// own deadlines. Only a frame later than a whole interval (the machine was suspended, say)
// re-anchors the schedule at that moment, so that the missed time does not come out as a burst.
//
// A device that forgets a silent source gets the last frame again whenever nothing went out for
// its keep-alive time, which matters only when frames come slower than that.
class FrameSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;
    using Duration = Clock::duration;

    // A keep-alive of zero: the device keeps its last frame by itself.
    FrameSchedule(Duration interval, Duration keepAlive);

    // The run starts at `now`: the first frame falls due one interval later.
    void start(Time now);

    enum class Due { Frame, KeepAlive };
    struct Next {
        Due what;
        Time at;
    };
    Next next() const;

    // The frame due at next().at is being sent; `now` is the moment it is taken. Returns its
    // deadline.
    Time takeFrame(Time now);
    // Something went out at `now` (a frame's write returned, or a keep-alive copy).
    void sent(Time now);
    // A new interval, counted from the deadline of the last frame taken.
    void setInterval(Duration interval);
    Duration interval() const { return m_interval; }

private:
    Time frameDeadline() const { return m_anchor + (m_taken + 1) * m_interval; }

    Duration m_interval;
    Duration m_keepAlive;
    Time m_anchor{};
    long long m_taken = 0; // frames taken since the anchor
    Time m_lastOut{};
    bool m_anythingOut = false;
};
