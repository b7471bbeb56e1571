/*
 * Hands jobs from posting threads to one worker thread through a queue guarded by a mutex, with
 * closing as a final state.
 */
#include "BackgroundWorker.h"

void BackgroundWorker::post(std::function<void()> job) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_closed) {
            return;
        }
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    m_wake.notify_one();
}

void BackgroundWorker::join() {
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    // No thread exists if nothing was posted. Once m_closed is set post() leaves m_thread alone,
    // so it is used here without the lock.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void BackgroundWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closed || !m_jobs.empty(); });
            if (m_closed) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Run outside the lock, so post() does not wait for a long job.
        job();
    }
}
