#pragma once

#include "Schedule.h"
#include "ScheduleList.h"
#include "SchedulePlan.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <optional>

// The two clocks a schedule lives by: the wall clock its windows are written in, and the
// monotonic clock it sleeps on, which no change of the time of day moves.
class ScheduleClock {
public:
    using Monotonic = std::chrono::steady_clock;
    virtual ~ScheduleClock() = default;
    virtual QDateTime wallNow() const = 0;
    virtual Monotonic::time_point monotonicNow() const = 0;
};

class SystemScheduleClock : public ScheduleClock {
public:
    QDateTime wallNow() const override { return QDateTime::currentDateTimeUtc(); }
    Monotonic::time_point monotonicNow() const override { return Monotonic::now(); }
};

// What a window asks to be played.
struct ShowRequest {
    QString project; // the file to open
    ScheduleDevice device;
    int passes = 0; // 1..255, or 0 for an endless loop
};

// Starts and stops the live runs of a schedule. The runner hears back through passEnded() and
// runEnded().
class ShowStarter {
public:
    virtual ~ShowStarter() = default;
    // Opens the project and begins opening the device, ready for go(). False with the reason when
    // any of it fails at once; nothing is left open then. A device that fails to open later says
    // so by runEnded() with the reason. Asked while a run plays, that run goes on and only the
    // project is opened: the device is still the playing run's.
    virtual bool prepare(const ShowRequest& request, QString* error) = 0;
    // The frame interval of the show last prepared: the schedule's, or a show of several
    // projects' own. Its go() is given that long ahead of its start.
    virtual int preparedIntervalMs() const = 0;
    // The first frame goes out one frame interval after this. A run prepared while another
    // played takes over: the stop steps of the one playing, then the new one's device is opened
    // and its first frame goes out one interval after the opening.
    virtual void go() = 0;
    // The pass under way plays to its end; the run ends then.
    virtual void finishPass() = 0;
    // The frame out now is the last; the run ends when its interval is over.
    virtual void finishFrame() = 0;
    // The stop steps, now. The run is over when this returns; no runEnded() follows.
    virtual void stop() = 0;
};

// Plays a schedule: looks at the wall clock, starts the window that is due, ends the one that is
// over, and keeps doing so whatever the clock, the shows or the devices do. It never ends by
// itself: a show that fails is told and tried again a minute later while its window is open.
class ScheduleRunner {
public:
    using Report = std::function<void(const QString& line)>;
    ScheduleRunner(Schedule schedule, QTimeZone zone, const ScheduleClock& clock,
                   ShowStarter& starter, Report report);

    // Acts on the clock as it reads now. Returns when to look again, on the monotonic clock: the
    // next thing due, and never later than a second from now.
    ScheduleClock::Monotonic::time_point check();
    // Told by the starter: the first frame of the run has gone out, which is when it is told as
    // begun.
    void firstFrame();
    // Told by the starter.
    void passEnded();
    void runEnded(const QString& error);
    // The stop steps of a run under way, for the end of the program.
    void shutdown();

    // Asked on the control socket. What plays now (the show, its pass, since when), the next
    // window, and whether the schedule is paused, as lines.
    QString status() const;
    // The show under way ends with the frame out now; the list goes on with its next show, or
    // the lamps stay dark until the next window.
    QString skip();
    // Dark at once, and nothing plays until the first window of the next day (one that starts
    // after its noon); resume() undoes it.
    QString pauseTonight();
    QString resume();
    // The schedule read again. A window that goes on as it was plays on; any other run ends.
    void replaceSchedule(Schedule schedule);

    // How long before a window's start its show is opened, so that the first frame can go out
    // on the start itself.
    static constexpr qint64 PrepareAheadMs = 2000;
    static constexpr qint64 RetryMs = 60000;

private:
    enum class State { Idle, Prepared, Running, Finishing };
    const ScheduleEntry& entryOf(const PlanWindow& window) const;
    void say(const QDateTime& at, const QString& text) const;
    void end(const QDateTime& now, const QString& why);
    void startIfDue(const QDateTime& now, const std::vector<PlanWindow>& plan);
    void prepareFollowing(const QDateTime& now, const std::vector<PlanWindow>& plan);
    void takeOver(const QDateTime& now);
    bool paused(const PlanWindow& window) const;
    bool prepareWindow(const QDateTime& now, const PlanWindow& window,
                       const ScheduleListPlace& place);
    // The show of the window running, as written.
    QString playing() const { return m_list.written(entryOf(m_window)); }
    // The window now running has been let go; it is told with its first frame.
    void started();
    qint64 nextDueMs(const QDateTime& now, const std::vector<PlanWindow>& plan) const;

    Schedule m_schedule;
    QTimeZone m_zone;
    const ScheduleClock& m_clock;
    ShowStarter& m_starter;
    Report m_report;
    State m_state = State::Idle;
    PlanWindow m_window;
    ScheduleListPlace m_list; // of m_window
    // The window that follows the one running without a gap, prepared while it plays.
    std::optional<PlanWindow> m_next;
    ScheduleListPlace m_nextList;
    // A list goes on in m_window after a show of it has ended, once m_pauseUntil has come.
    bool m_listGoesOn = false;
    QDateTime m_pauseUntil;
    QRandomGenerator m_random{QRandomGenerator::global()->generate()};
    int m_passes = 0;
    int m_leadMs = 0; // how long ahead of its start the show last prepared is let go
    // A window whose show has played out is not started again (a later entry's open window
    // plays instead); one whose show failed is tried again at `m_retryAt`.
    std::vector<PlayedOut> m_playedOut;
    std::optional<PlanWindow> m_failed;
    QDateTime m_retryAt;
    bool m_tellNext = true;
    bool m_startUntold = false; // the run has been let go; its first frame is yet to come
    QDateTime m_since;          // when the first frame of the run under way went out
    bool m_skipping = false;
    QDateTime m_pausedUntil; // no window that starts before this plays
};
