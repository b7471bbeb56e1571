#include "OutputThread.h"

#include "SenderTuning.h"

#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>

#include <sys/eventfd.h>
#include <unistd.h>

OutputThread::OutputThread(std::unique_ptr<FrameEngine> engine, int intervalMs, QObject* parent)
    : QThread(parent), m_engine(std::move(engine)), m_intervalMs(intervalMs),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    qRegisterMetaType<FrameValues>("FrameValues");
    if (m_wakeFd >= 0) {
        m_wake = std::make_unique<QSocketNotifier>(m_wakeFd, QSocketNotifier::Read);
        connect(m_wake.get(), &QSocketNotifier::activated, this, [this] { deliverFrames(); });
    }
    // The end is told after everything before it.
    connect(
        this, &OutputThread::outputEndedOnSender, this,
        [this](const QString& error) {
            if (deliverFrames()) {
                emit outputEnded(error);
            }
        },
        Qt::QueuedConnection);
}

OutputThread::~OutputThread() {
    stopOutput();
    m_wake.reset();
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
    }
}

void OutputThread::handOver(const HandedOver& what) {
    if (!m_handedOver.push(what)) {
        return;
    }
    // With the fence in deliverFrames: either the owner's drain sees this frame, or this sees
    // that its last wake has been taken and asks for another.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (m_wakeAsked.exchange(true, std::memory_order_relaxed)) {
        return;
    }
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        if (::write(m_wakeFd, &one, sizeof one) == sizeof one) {
            return;
        }
    }
    // Without the counter the frames still reach the owner, as a queued call.
    QMetaObject::invokeMethod(
        this, [this] { deliverFrames(); }, Qt::QueuedConnection);
}

bool OutputThread::deliverFrames() {
    if (m_wakeFd >= 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(m_wakeFd, &count, sizeof count);
    }
    // Cleared before the ring is read: a frame handed over meanwhile asks for a wake of its own.
    m_wakeAsked.store(false, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::vector<HandedOver> taken;
    m_handedOver.drain([&taken](const HandedOver& what) { taken.push_back(what); });
    // A receiver may end the run, and this object with it, as it hears of a frame or a pass.
    const QPointer<OutputThread> alive(this);
    for (const HandedOver& what : taken) {
        if (what.kind == HandedOver::Kind::Frame) {
            emit frameShown(what.values, what.number);
        } else {
            emit passFinished(what.number);
        }
        if (!alive) {
            return false;
        }
    }
    return true;
}

void OutputThread::beginOutput() {
    start();
}

OutputThread::Progress OutputThread::progress() const {
    return m_progress.latest();
}

void OutputThread::go() {
    m_goAt.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    m_requests.raise(SenderRequests::Go);
}

void OutputThread::setInterval(int ms) {
    m_intervalMs.store(ms, std::memory_order_relaxed);
    m_requests.raise(SenderRequests::Interval);
}

void OutputThread::stopOutput() {
    m_requests.raise(SenderRequests::Stop);
    wait();
}

OutputThread::Clock::time_point OutputThread::waitForGo() {
    m_requests.waitFor(SenderRequests::Go | SenderRequests::Stop, std::nullopt);
    return Clock::time_point(Clock::duration(m_goAt.load(std::memory_order_relaxed)));
}

OutputThread::Wake OutputThread::waitUntil(Clock::time_point deadline) {
    // An absolute deadline on the monotonic clock: a wake-up that comes early or late never
    // shifts the frames after it.
    const uint32_t raised =
        m_requests.waitFor(SenderRequests::Stop | SenderRequests::Interval, deadline);
    if ((raised & SenderRequests::Stop) != 0) {
        return Wake::Stop;
    }
    if ((raised & SenderRequests::Interval) != 0 && m_requests.take(SenderRequests::Interval)) {
        return Wake::Interval;
    }
    return Wake::Deadline;
}

OutputThread::Clock::duration OutputThread::interval() const {
    return std::chrono::milliseconds(m_intervalMs.load(std::memory_order_relaxed));
}

void OutputThread::run() {
    m_tuning = tuneSenderThread();
    const bool isOpen = m_engine->open();
    const Clock::time_point openedAt = Clock::now();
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
    FrameSchedule schedule(interval(), std::chrono::milliseconds(m_engine->keepAliveMs()));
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
            schedule.setInterval(interval());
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
        const FrameEngine::Tick tick = m_engine->tick();
        if (m_engine->PassCount() != passes) {
            passes = m_engine->PassCount();
            handOver({HandedOver::Kind::Pass, {}, passes});
        }
        if (tick.kind != FrameEngine::Tick::Kind::Frame) {
            endedByItself = true;
            if (tick.kind == FrameEngine::Tick::Kind::Failed) {
                ended = m_engine->errorText();
            }
            break;
        }
        const Clock::time_point returned = Clock::now();
        schedule.sent(returned);
        meter.frameSent(deadline, returned, schedule.interval());
        const int pass = m_engine->PassCount() + 1;
        m_progress.publish({tick.FramesShown, pass, meter.figures()});
        if (m_ring) {
            m_ring->push({pass, tick.FramesShown, TimingMeter::ms(deadline - start),
                          TimingMeter::ms(returned - start), tick.values});
        }
        handOver({HandedOver::Kind::Frame, tick.values, tick.FramesShown});
    }
    m_engine->close();
    if (endedByItself) {
        emit outputEndedOnSender(ended, QPrivateSignal());
    }
}
