#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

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
