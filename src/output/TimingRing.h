#pragma once

#include "FrameEncoding.h"

#include <atomic>
#include <cstddef>
#include <vector>

// One frame as the timing log keeps it; the times are offsets from the start of the run.
struct TimingRow {
    int pass = 0;
    int frame = 0; // frame of the track, from 1 in every pass
    double deadlineMs = 0;
    double sentMs = 0;
    FrameValues levels{};
};

// Hands rows from the output thread to a writer on another thread: one producer, one consumer,
// a fixed number of slots allocated once, no lock. A row that finds every slot taken is counted
// as lost rather than making the output thread wait.
class TimingRing {
public:
    explicit TimingRing(size_t capacity) : m_slots(capacity + 1) {}

    // The output thread's side.
    void push(const TimingRow& row) {
        const size_t head = m_head.load(std::memory_order_relaxed);
        const size_t next = (head + 1) % m_slots.size();
        if (next == m_tail.load(std::memory_order_acquire)) {
            m_lost.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        m_slots[head] = row;
        m_head.store(next, std::memory_order_release);
    }

    // The writer's side: every row pushed so far, oldest first.
    template <class Take> void drain(Take&& take) {
        size_t tail = m_tail.load(std::memory_order_relaxed);
        const size_t head = m_head.load(std::memory_order_acquire);
        while (tail != head) {
            take(m_slots[tail]);
            tail = (tail + 1) % m_slots.size();
        }
        m_tail.store(tail, std::memory_order_release);
    }

    long long lost() const { return m_lost.load(std::memory_order_relaxed); }

private:
    std::vector<TimingRow> m_slots;
    std::atomic<size_t> m_head{0};
    std::atomic<size_t> m_tail{0};
    std::atomic<long long> m_lost{0};
};
