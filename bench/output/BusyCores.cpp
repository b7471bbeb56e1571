/*
 * Picks the first two CPUs the calling thread may use, pins that thread to them and starts the
 * busy loops, which inherit the pinning. The other allowed CPUs are set aside for placeReader(). A
 * filled m_cores marks that the pinning was attempted, and without it the destructor and
 * placeReader() leave affinities alone.
 */
#include "BusyCores.h"

#include <pthread.h>

BusyCores::BusyCores(bool on) {
    CPU_ZERO(&m_all);
    CPU_ZERO(&m_rest);
    if (!on || sched_getaffinity(0, sizeof m_all, &m_all) != 0) {
        return;
    }
    cpu_set_t busy;
    CPU_ZERO(&busy);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &m_all)) {
            continue;
        }
        if (m_cores.size() < 2) {
            m_cores.push_back(cpu);
            CPU_SET(cpu, &busy);
        } else {
            CPU_SET(cpu, &m_rest);
        }
    }
    // With two allowed CPUs or fewer none is left over, so the readers may use all of them.
    if (CPU_COUNT(&m_rest) == 0) {
        m_rest = m_all;
    }
    pthread_setaffinity_np(pthread_self(), sizeof busy, &busy);
    for (int i = 0; i < Loops; ++i) {
        m_loops.emplace_back([this] {
            // Plain work that never sleeps, as a compiler or an encoder beside the show would.
            volatile unsigned long n = 0;
            while (!m_stop.load(std::memory_order_relaxed)) {
                n = n + 1;
            }
        });
    }
}

BusyCores::~BusyCores() {
    // Set before the joins, which would otherwise never return.
    m_stop = true;
    for (std::thread& loop : m_loops) {
        loop.join();
    }
    if (!m_cores.empty()) {
        pthread_setaffinity_np(pthread_self(), sizeof m_all, &m_all);
    }
}

void BusyCores::placeReader() const {
    if (!m_cores.empty()) {
        pthread_setaffinity_np(pthread_self(), sizeof m_rest, &m_rest);
    }
}
