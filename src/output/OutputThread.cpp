#include "OutputThread.h"

#include "SenderThread.h"

#include <algorithm>

OutputThread::OutputThread(std::unique_ptr<TransmissionEngine> engine, int intervalMs,
                           QObject* parent)
    : QThread(parent), m_engine(std::move(engine)), m_interval(intervalMs) {
    qRegisterMetaType<FrameValues>("FrameValues");
}

OutputThread::~OutputThread() {
    stopOutput();
}

void OutputThread::beginOutput() {
    start();
}

bool OutputThread::startOutput() {
    beginOutput();
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_openDone; });
    if (!m_opened) {
        lock.unlock();
        wait();
        return false;
    }
    return true;
}

OutputThread::Progress OutputThread::progress() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
}

void OutputThread::go() {
    {
        std::lock_guard lock(m_mutex);
        m_go = true;
        m_goAt = Clock::now();
    }
    m_wake.notify_all();
}

void OutputThread::setInterval(int ms) {
    {
        std::lock_guard lock(m_mutex);
        m_interval = std::chrono::milliseconds(ms);
        m_intervalChanged = true;
    }
    m_wake.notify_all();
}

void OutputThread::stopOutput() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    wait();
}

OutputThread::Clock::time_point OutputThread::waitForGo() {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_go || m_stop; });
    return m_goAt;
}

OutputThread::Wake OutputThread::waitUntil(Clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    // An absolute deadline on the monotonic clock: a wake-up that comes early or late never
    // shifts the frames after it.
    m_wake.wait_until(lock, deadline, [this] { return m_stop || m_intervalChanged; });
    if (m_stop) {
        return Wake::Stop;
    }
    if (m_intervalChanged) {
        m_intervalChanged = false;
        return Wake::Interval;
    }
    return Wake::Deadline;
}

void OutputThread::run() {
    m_tuning = tuneSenderThread();
    const bool isOpen = m_engine->open();
    const Clock::time_point openedAt = Clock::now();
    {
        std::lock_guard lock(m_mutex);
        m_opened = isOpen;
        m_openDone = true;
        if (!isOpen) {
            m_openError = m_engine->errorText();
        }
    }
    m_wake.notify_all();
    if (!isOpen) {
        emit openFailed(m_engine->errorText());
        return;
    }
    emit opened();
    // The frames count from the moment go() was asked for, not from when this thread next got a
    // core: on a busy machine that is milliseconds later and would shift every frame of the run.
    // A go() given while the device was still opening counts from the opening.
    const Clock::time_point start = std::max(waitForGo(), openedAt);

    QString ended;
    bool endedByItself = false;
    FrameSchedule schedule(
        [this] {
            std::lock_guard lock(m_mutex);
            return Clock::duration(m_interval);
        }(),
        std::chrono::milliseconds(m_engine->keepAliveMs()));
    TimingMeter meter;
    int passes = 0;
    schedule.start(start);
    meter.start(start);
    while (true) {
        const FrameSchedule::Next next = schedule.next();
        const Wake wake = waitUntil(next.at);
        if (wake == Wake::Stop) {
            break;
        }
        if (wake == Wake::Interval) {
            std::lock_guard lock(m_mutex);
            schedule.setInterval(m_interval);
            continue;
        }
        if (next.what == FrameSchedule::Due::KeepAlive) {
            if (!m_engine->resend()) {
                endedByItself = true;
                ended = m_engine->errorText();
                break;
            }
            schedule.sent(Clock::now());
            continue;
        }
        const Clock::time_point deadline = schedule.takeFrame(Clock::now());
        const TransmissionEngine::Tick tick = m_engine->tick();
        if (m_engine->PassCount() != passes) {
            passes = m_engine->PassCount();
            emit passFinished(passes);
        }
        if (tick.kind != TransmissionEngine::Tick::Kind::Frame) {
            endedByItself = true;
            if (tick.kind == TransmissionEngine::Tick::Kind::Failed) {
                ended = m_engine->errorText();
            }
            break;
        }
        const Clock::time_point returned = Clock::now();
        schedule.sent(returned);
        meter.frameSent(deadline, returned, schedule.interval());
        const int pass = m_engine->PassCount() + 1;
        {
            std::lock_guard lock(m_mutex);
            m_progress = {tick.FramesShown, pass, meter.figures()};
        }
        if (m_ring) {
            m_ring->push({pass, tick.FramesShown, TimingMeter::ms(deadline - start),
                          TimingMeter::ms(returned - start), tick.values});
        }
        emit frameShown(tick.values, tick.FramesShown);
    }
    m_engine->close();
    if (endedByItself) {
        emit outputEnded(ended);
    }
}
