#pragma once

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

// Fails the run when the window thread stops handling events: a hung monkey would otherwise
// hold CI until its timeout and leave nothing to go on. When no beat() has come for `silence`, it
// prints every thread's stack (through gdb in batch mode, when it is installed) and ends the
// process with a failure.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds silence) : m_silence(silence) {
        // Under Yama's ptrace scope a debugger may attach only to its own children; this lets
        // gdb attach to the monkey from outside as well.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        beat();
        m_thread = std::thread([this] { watch(); });
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void beat() { m_last = Clock::now().time_since_epoch().count(); }

private:
    using Clock = std::chrono::steady_clock;

    void watch() {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; })) {
            const auto quiet = Clock::now() - Clock::time_point(Clock::duration(m_last.load()));
            if (quiet > m_silence) {
                bite();
            }
        }
    }

    [[noreturn]] void bite() {
        std::cerr << "monkey: no event handled for " << m_silence.count()
                  << " s; the stacks of all threads:" << std::endl;
        const std::string command = "gdb -batch -nx -p " + std::to_string(::getpid()) +
                                    " -ex 'thread apply all bt' 1>&2 2>/dev/null";
        if (std::system("command -v gdb >/dev/null 2>&1") != 0) {
            std::cerr << "monkey: gdb is not installed; no stacks" << std::endl;
        } else if (std::system(command.c_str()) != 0) {
            std::cerr << "monkey: gdb could not attach" << std::endl;
        }
        std::fflush(nullptr);
        ::_exit(3);
    }

    const std::chrono::seconds m_silence;
    std::atomic<Clock::rep> m_last{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};
