#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

// Hands rows from one thread to one other: a fixed number of slots allocated once, no lock. A row
// that finds every slot taken is counted as lost rather than making the producer wait.
template <class Row> class HandOverRing {
public:
    explicit HandOverRing(size_t capacity) : m_slots(capacity + 1) {}

    // The producer's side; false when the row was lost.
    bool push(const Row& row) {
        const size_t head = m_head.load(std::memory_order_relaxed);
        const size_t next = (head + 1) % m_slots.size();
        if (next == m_tail.load(std::memory_order_acquire)) {
            m_lost.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        m_slots[head] = row;
        m_head.store(next, std::memory_order_release);
        return true;
    }

    // The consumer's side: every row pushed so far, oldest first.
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
    std::vector<Row> m_slots;
    std::atomic<size_t> m_head{0};
    std::atomic<size_t> m_tail{0};
    std::atomic<long long> m_lost{0};
};
