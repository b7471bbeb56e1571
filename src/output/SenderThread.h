#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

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

// What other threads ask of the sending thread, as bits of one word it sleeps on: raising a bit
// takes no lock and wakes it at once, and its sleep ends at an absolute deadline on the monotonic
// clock, as clock_nanosleep(TIMER_ABSTIME) would. The sender never waits for a lock that the
// window's thread could be holding while the busy machine keeps it from a core.
class SenderRequests {
public:
    enum Bit : uint32_t { Go = 1, Stop = 2, Interval = 4 };

    // Any thread; whatever it wrote before is seen by the sender once it sees the bit.
    void raise(Bit bit);
    // The sender: clears `bit` and tells whether it was raised.
    bool take(Bit bit);
    // The sender: sleeps until one of `bits` is raised (the ones that are, returned) or until
    // `deadline` (0 returned); without a deadline, for as long as it takes.
    uint32_t waitFor(uint32_t bits, std::optional<std::chrono::steady_clock::time_point> deadline);

private:
    std::atomic<uint32_t> m_word{0};
};

// The latest copy of a value one thread writes and one other thread reads, with no lock and no
// allocation: three slots, each owned by one side at a time, the middle one passed between them.
template <class T> class LatestValue {
public:
    // The writer's side.
    void publish(const T& value) {
        m_slots[m_back] = value;
        m_back = m_middle.exchange(uint8_t(m_back | Fresh), std::memory_order_acq_rel) & Index;
    }
    // The reader's side: the last value published, or the one read before if none is newer.
    T latest() {
        if (m_middle.load(std::memory_order_acquire) & Fresh) {
            m_front = m_middle.exchange(m_front, std::memory_order_acq_rel) & Index;
        }
        return m_slots[m_front];
    }

private:
    static constexpr uint8_t Index = 3;
    static constexpr uint8_t Fresh = 4;
    std::array<T, 3> m_slots{};
    uint8_t m_back = 0;
    uint8_t m_front = 1;
    std::atomic<uint8_t> m_middle{2};
};
