#pragma once

// What the thread that sends a run's frames asked of the system so that busy work beside it
// delays its frames as little as the platform lets an ordinary user: its timer slack at the
// minimum (a sleep ends at its deadline, not up to 50 us later) and, where the limits allow it, a
// real-time round-robin policy above every ordinary thread. Each is tried on its own; what is
// refused leaves the thread as it was, and the run goes on.
struct SenderTuning {
    bool minimalSlack = false;
    bool realtime = false;
    int priority = 0; // the real-time priority granted, 0 when none
};

// Tunes the calling thread; called first thing on the output thread.
SenderTuning tuneSenderThread();
