#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread with no event loop of its own that runs the jobs handed to it, one after another.
// The thread starts with the first job. join() drops the jobs not begun and waits for the one
// under way, which its owner has first told to give up (each job polls a cancel flag of its
// owner's); the destructor does the same. Jobs report back by a queued call to their owner.
class BackgroundWorker {
public:
    BackgroundWorker() = default;
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;
    ~BackgroundWorker() { join(); }

    void post(std::function<void()> job);
    // Nothing posted later runs.
    void join();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_closed = false;
    std::thread m_thread;
};
