#include "SenderRequests.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "the request word is handed to the kernel as a plain 32-bit word");

namespace {
uint32_t* futexWord(std::atomic<uint32_t>& word) {
    return reinterpret_cast<uint32_t*>(&word);
}
} // namespace

void SenderRequests::raise(Bit bit) {
    m_word.fetch_or(bit, std::memory_order_release);
    syscall(SYS_futex, futexWord(m_word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

bool SenderRequests::take(Bit bit) {
    return (m_word.fetch_and(~uint32_t(bit), std::memory_order_acq_rel) & bit) != 0;
}

uint32_t SenderRequests::waitFor(uint32_t bits,
                                 std::optional<std::chrono::steady_clock::time_point> deadline) {
    // The steady clock is CLOCK_MONOTONIC, the clock FUTEX_WAIT_BITSET takes an absolute time on.
    timespec at{};
    if (deadline) {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline->time_since_epoch())
                .count();
        at.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        at.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    while (true) {
        const uint32_t word = m_word.load(std::memory_order_acquire);
        if ((word & bits) != 0) {
            return word & bits;
        }
        // Returns at once when the word is no longer `word`: a bit raised meanwhile is not lost.
        if (syscall(SYS_futex, futexWord(m_word), FUTEX_WAIT_BITSET_PRIVATE, word,
                    deadline ? &at : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY) != 0 &&
            errno == ETIMEDOUT) {
            return 0;
        }
    }
}
