#pragma once

#include <array>
#include <atomic>
#include <cstdint>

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
