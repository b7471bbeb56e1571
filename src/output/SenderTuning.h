#pragma once

// What the thread that sends a run's frames asked of the system so that busy work beside it
// delays its frames as little as the platform lets an ordinary user: its timer slack at the
// minimum (a sleep ends at its deadline, not up to 50 us later) and, where the limits allow it, a
// real-time round-robin policy above every ordinary thread. Without it, the thread stays an
// ordinary one but asks for the shortest time slice the kernel takes, which lets its wake-up
// take the core from a busy thread at once instead of at the busy thread's next tick (each frame
// needs far less than that slice), and a nice value below 0 where the user's nice limit allows
// it. Where the user's limits grant neither the policy nor the nice value, the desktop's
// RealtimeKit daemon is asked for them. Each is tried on its own; what is refused leaves the
// thread as it was, and the run goes on.
struct SenderTuning {
    bool minimalSlack = false;
    bool realtime = false;
    int priority = 0;           // the real-time priority granted, 0 when none
    long long sliceNs = 0;      // the time slice granted to the ordinary thread, 0 when none was
    int nice = 0;               // the nice value granted below 0, 0 when none
    bool byRealtimeKit = false; // the priority or the nice value came from RealtimeKit
};

// Tunes the calling thread; called first thing on the output thread.
SenderTuning tuneSenderThread();
