#pragma once

// The busy machine of the frame timing benchmarks: the thread that makes it is pinned to two CPUs
// with eight busy loops beside it, so every thread it starts afterwards (the output thread, the
// ideal writer) shares those two cores with them. The readers that timestamp the arrivals are
// kept off them where the machine has other CPUs, so the figures show the senders' lateness.
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

class BusyCores {
public:
    static constexpr int Loops = 8;

    explicit BusyCores(bool on);
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    // Called first thing on a reader thread: moves it off the busy cores.
    void placeReader() const;
    // The two CPUs the senders share, as numbers; empty when not busy.
    const std::vector<int>& cores() const { return m_cores; }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
    std::vector<int> m_cores;
    cpu_set_t m_all{};
    cpu_set_t m_rest{};
};
