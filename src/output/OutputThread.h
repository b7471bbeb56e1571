#pragma once

#include "FrameEncoding.h"
#include "FrameEngine.h"
#include "FrameSchedule.h"
#include "HandOverRing.h"
#include "LatestValue.h"
#include "SenderRequests.h"
#include "SenderTuning.h"
#include "TimingMeter.h"
#include "TimingRing.h"

#include <QMetaType>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>

Q_DECLARE_METATYPE(FrameValues)

class QSocketNotifier;

// Sends the frames of a run from a thread of its own, which owns the sink and the walk over the
// track. The frames keep to their deadlines (FrameSchedule) whatever the window's thread is busy
// with; the window follows by the signals, which come on the thread that made this object.
class OutputThread : public QThread {
    Q_OBJECT
public:
    OutputThread(std::unique_ptr<FrameEngine> engine, int intervalMs, QObject* parent = nullptr);
    ~OutputThread() override;

    // Runs the start steps on the output thread and returns at once; opened() or openFailed()
    // tells how they went.
    void beginOutput();
    // Starts the frame schedule: the first frame one interval from now.
    void go();
    // The pass under way is the last: its last frame is held its interval, then the run ends.
    void finishPass() { m_engine->finishPass(); }
    // The frame out now is the last: its interval over, the run ends.
    void finishFrame() { m_engine->finishFrame(); }
    // A new interval; the schedule is re-anchored at the last frame sent.
    void setInterval(int ms);
    // Ends the run with the stop steps and waits until they are done.
    void stopOutput();

    // What the output thread got of the system for its timing; valid once opened() is told.
    const SenderTuning& tuning() const { return m_tuning; }

    // Where the run is and how it has kept its time, as of the last frame sent. Read it as often
    // as a display needs, from the thread that owns the run; the output thread only keeps it up
    // to date.
    struct Progress {
        int framesShown = 0;
        int pass = 1;
        TimingFigures timing;
    };
    Progress progress() const;
    // Every frame sent is also put into `ring` for a timing log; set before beginOutput().
    void setTimingRing(TimingRing* ring) { m_ring = ring; }

signals:
    // The start steps are done: the run waits for go().
    void opened();
    // The start steps failed (the text); nothing is left open and the thread has ended.
    void openFailed(QString error);
    // Every frame sent, in order, before the pass or the end it belongs to is told.
    void frameShown(FrameValues values, int framesShown);
    // Pass `passes` over the track is complete; the last one comes before outputEnded().
    void passFinished(int passes);
    // The run ended by itself: the last pass is over (no text) or something failed (the text).
    // The stop steps are done when this arrives.
    void outputEnded(QString error);

    // The output thread's side of the end, queued to this object's own thread.
    void outputEndedOnSender(QString error, QPrivateSignal);

protected:
    void run() override;

private:
    using Clock = FrameSchedule::Clock;
    enum class Wake { Deadline, Stop, Interval };
    Wake waitUntil(Clock::time_point deadline);
    // Returns the moment go() was asked for.
    Clock::time_point waitForGo();
    // The interval last asked for.
    Clock::duration interval() const;
    // The output thread hands each frame sent, and each pass finished, over to the owner's
    // thread without a lock or an allocation (a queued signal would need both): it goes into a
    // ring, in order, and an event counter wakes the owner, at most once until it has taken what
    // is there.
    struct HandedOver {
        enum class Kind { Frame, Pass } kind = Kind::Frame;
        FrameValues values{};
        int number = 0; // the frames shown of the pass, or the passes finished
    };
    void handOver(const HandedOver& what);
    // The owner's side: tells everything handed over so far; false when a receiver has ended
    // this object meanwhile.
    bool deliverFrames();

    std::unique_ptr<FrameEngine> m_engine;
    // Once the frames run, the two threads share nothing the sender could have to wait for.
    SenderTuning m_tuning;
    SenderRequests m_requests;
    std::atomic<Clock::rep> m_goAt{0};
    std::atomic<int> m_intervalMs;
    mutable LatestValue<Progress> m_progress;
    TimingRing* m_ring = nullptr;
    // Far more frames than a window that is still alive leaves untaken; one that finds the ring
    // full is not told, and the run goes on.
    HandOverRing<HandedOver> m_handedOver{4096};
    std::atomic<bool> m_wakeAsked{false};
    int m_wakeFd = -1;
    std::unique_ptr<QSocketNotifier> m_wake;
};
