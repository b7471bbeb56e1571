#include "ScheduleRunner.h"

#include "OutputDevices.h"
#include "RigDocument.h"
#include "ScheduleFile.h"

#include <QStringList>

#include <algorithm>

namespace {

// A week and a day: the next start of a weekly entry is always in sight.
constexpr int PlanDays = 8;
// How long after a window's end its pass may still be finished; later than that the clock has
// been moved or the machine has slept, and the show stops at once.
constexpr qint64 FinishGraceMs = 2000;

// "Сеть: sACN" of "Сеть: sACN (E1.31)".
QString deviceName(int device) {
    const QString caption = QString::fromUtf8(outputDevices()[device].caption);
    const qsizetype bracket = caption.indexOf(QLatin1String(" ("));
    return bracket < 0 ? caption : caption.left(bracket);
}

} // namespace

// The clock and the starter are held by reference and have to outlive the runner.
ScheduleRunner::ScheduleRunner(Schedule schedule, QTimeZone zone, const ScheduleClock& clock,
                               ShowStarter& starter, Report report)
    : m_schedule(std::move(schedule)), m_zone(std::move(zone)), m_clock(clock), m_starter(starter),
      m_report(std::move(report)) {}

// The index is valid because the windows are planned from this same m_schedule, whose entries no
// method here changes.
const ScheduleEntry& ScheduleRunner::entryOf(const PlanWindow& window) const {
    return m_schedule.entries[static_cast<size_t>(window.entry)];
}

void ScheduleRunner::say(const QDateTime& at, const QString& text) const {
    // A reason of several lines (a damaged file's path, then what is wrong) stays one event line.
    m_report(localStamp(at, m_zone) + u' ' + QString(text).replace(u'\n', u' '));
}

ScheduleClock::Monotonic::time_point ScheduleRunner::check() {
    const QDateTime now = m_clock.wallNow();
    const ScheduleClock::Monotonic::time_point mono = m_clock.monotonicNow();
    if (m_pausedUntil.isValid() && now >= m_pausedUntil) {
        m_pausedUntil = {};
    }
    // Only a window still open can be cut short by its show having played out.
    std::erase_if(m_playedOut, [&](const PlayedOut& p) { return p.at.daysTo(now) > 1; });
    const std::vector<PlanWindow> plan =
        planWindows(m_schedule, m_zone, now, PlanDays, m_playedOut);
    const qint64 ahead = now.msecsTo(m_window.start);
    switch (m_state) {
    case State::Running:
        if (m_next && now.msecsTo(m_next->start) <= m_leadMs) {
            takeOver(now);
        } else if (now >= m_window.end) {
            // An entry listed earlier that takes over does so on its start, whatever the pass.
            if (entryOf(m_window).atEnd == ScheduleAtEnd::FinishPass && m_window.ownEnd &&
                m_window.end.msecsTo(now) < FinishGraceMs) {
                m_starter.finishPass();
                m_state = State::Finishing;
            } else {
                end(now, QStringLiteral("конец окна"));
            }
        } else if (ahead > PrepareAheadMs) {
            end(now, QStringLiteral("часы переведены назад"));
        } else if (!m_next) {
            prepareFollowing(now, plan);
        }
        break;
    case State::Finishing:
        if (ahead > PrepareAheadMs) {
            end(now, QStringLiteral("часы переведены назад"));
        }
        break;
    case State::Prepared:
        if (std::find(plan.begin(), plan.end(), m_window) == plan.end() || now >= m_window.end ||
            ahead > PrepareAheadMs) {
            m_starter.stop();
            m_state = State::Idle;
        } else if (ahead <= m_leadMs) {
            m_starter.go();
            started();
        }
        break;
    case State::Idle:
        break;
    }
    if (m_state == State::Idle) {
        startIfDue(now, plan);
    }
    const qint64 wait = std::clamp<qint64>(nextDueMs(now, plan), 1, 1000);
    return mono + std::chrono::milliseconds(wait);
}

void ScheduleRunner::startIfDue(const QDateTime& now, const std::vector<PlanWindow>& plan) {
    const auto due = std::find_if(plan.begin(), plan.end(), [&](const PlanWindow& w) {
        return now.msecsTo(w.start) <= PrepareAheadMs && now < w.end && !paused(w);
    });
    if (due == plan.end()) {
        const auto next = std::find_if(plan.begin(), plan.end(),
                                       [&](const PlanWindow& w) { return w.start > now; });
        if (m_tellNext && next != plan.end()) {
            say(now, QStringLiteral("следующий пуск ") + localStamp(next->start, m_zone));
        }
        m_tellNext = false;
        return;
    }
    const bool goesOn = m_listGoesOn && *due == m_window;
    if (goesOn && now < m_pauseUntil) {
        return;
    }
    const ScheduleListPlace place =
        goesOn ? m_list : ScheduleListPlace::first(entryOf(*due), m_random);
    if (!prepareWindow(now, *due, place)) {
        return;
    }
    m_listGoesOn = false;
    m_list = place;
    m_window = *due;
    m_state = State::Prepared;
    m_passes = 0;
    // The window may be due already: the first frame goes out as soon as it can.
    check();
}

bool ScheduleRunner::prepareWindow(const QDateTime& now, const PlanWindow& window,
                                   const ScheduleListPlace& place) {
    if (window == m_failed && now < m_retryAt) {
        return false;
    }
    const ScheduleEntry& e = entryOf(window);
    const ShowRequest request{m_schedule.projectPath(place.written(e)), m_schedule.device,
                              place.runPasses(e)};
    QString error;
    if (!m_starter.prepare(request, &error)) {
        say(now, QStringLiteral("ошибка %1: %2").arg(place.written(e), error));
        m_failed = window;
        m_retryAt = now.addMSecs(RetryMs);
        return false;
    }
    m_leadMs = m_starter.preparedIntervalMs();
    return true;
}

void ScheduleRunner::prepareFollowing(const QDateTime& now, const std::vector<PlanWindow>& plan) {
    // A pass finished past the end leaves the next window to start after it, as it always did.
    if (entryOf(m_window).atEnd == ScheduleAtEnd::FinishPass && m_window.ownEnd) {
        return;
    }
    const auto next = std::find_if(plan.begin(), plan.end(), [&](const PlanWindow& w) {
        return w.start == m_window.end && w != m_window;
    });
    if (next == plan.end() || now.msecsTo(next->start) > PrepareAheadMs || paused(*next)) {
        return;
    }
    const ScheduleListPlace place = ScheduleListPlace::first(entryOf(*next), m_random);
    if (prepareWindow(now, *next, place)) {
        m_next = *next;
        m_nextList = place;
    }
}

void ScheduleRunner::takeOver(const QDateTime& now) {
    say(now, QStringLiteral("стоп %1: конец окна, проходов %2").arg(playing()).arg(m_passes));
    m_starter.go();
    m_window = *m_next;
    m_list = m_nextList;
    m_listGoesOn = false;
    m_next.reset();
    m_passes = 0;
    started();
}

void ScheduleRunner::started() {
    m_state = State::Running;
    m_tellNext = true;
    m_startUntold = true;
}

void ScheduleRunner::firstFrame() {
    if (!m_startUntold || (m_state != State::Running && m_state != State::Finishing)) {
        return;
    }
    m_startUntold = false;
    m_since = m_clock.wallNow();
    // A show of several projects plays each part on the device its own file gives it.
    const QString show = playing();
    say(m_since, QStringLiteral("пуск %1 (%2)")
                     .arg(show, isRigFile(show) ? QStringLiteral("устройства частей показа")
                                                : deviceName(m_schedule.device.device)));
}

qint64 ScheduleRunner::nextDueMs(const QDateTime& now, const std::vector<PlanWindow>& plan) const {
    switch (m_state) {
    case State::Prepared:
        return now.msecsTo(m_window.start) - m_leadMs;
    case State::Running: {
        if (m_next) {
            return now.msecsTo(m_next->start) - m_leadMs;
        }
        // Woken in time to open a window that follows ahead, and on the end.
        const qint64 toEnd = now.msecsTo(m_window.end);
        return toEnd > PrepareAheadMs ? toEnd - PrepareAheadMs : toEnd;
    }
    case State::Finishing:
        return 1000;
    case State::Idle:
        break;
    }
    qint64 wait = 1000;
    for (const PlanWindow& w : plan) {
        if (w.start > now) {
            wait = std::min(wait, now.msecsTo(w.start) - PrepareAheadMs);
            break;
        }
    }
    if (m_failed && m_retryAt > now) {
        wait = std::min(wait, now.msecsTo(m_retryAt));
    }
    if (m_listGoesOn && m_pauseUntil > now) {
        wait = std::min(wait, now.msecsTo(m_pauseUntil));
    }
    return wait;
}

void ScheduleRunner::end(const QDateTime& now, const QString& why) {
    m_starter.stop();
    m_next.reset();
    say(now, QStringLiteral("стоп %1: %2, проходов %3").arg(playing(), why).arg(m_passes));
    m_listGoesOn = false;
    m_skipping = false;
    m_state = State::Idle;
    m_tellNext = true;
}

// Only counts, for the line told when the run stops.
void ScheduleRunner::passEnded() {
    ++m_passes;
}

void ScheduleRunner::runEnded(const QString& error) {
    // A show prepared ahead of its window can still fail: its device opens in the background.
    if (m_state == State::Idle || (m_state == State::Prepared && error.isEmpty())) {
        return;
    }
    const QDateTime now = m_clock.wallNow();
    m_tellNext = true;
    if (m_next) {
        // What was opened ahead is opened again, as the window comes, like any show.
        m_starter.stop();
        m_next.reset();
    }
    if (!error.isEmpty()) {
        say(now, QStringLiteral("ошибка %1: %2").arg(playing(), error));
        m_failed = m_window;
        m_retryAt = now.addMSecs(RetryMs);
    } else {
        say(now, QStringLiteral("стоп %1: %2, проходов %3")
                     .arg(playing(), m_state == State::Finishing ? QStringLiteral("конец окна")
                                     : m_skipping ? QStringLiteral("пропущен")
                                                  : QStringLiteral("проходы сыграны"))
                     .arg(m_passes));
        if (m_state == State::Running && m_list.goOn(entryOf(m_window), m_random)) {
            // The next show of the list, after the dark pause between shows.
            m_listGoesOn = true;
            m_pauseUntil = now.addSecs(entryOf(m_window).pauseS);
        } else if (m_state == State::Running) {
            m_playedOut.push_back({m_window.entry, now});
        }
    }
    m_skipping = false;
    m_state = State::Idle;
}

void ScheduleRunner::shutdown() {
    m_next.reset();
    if (m_state == State::Prepared) {
        m_starter.stop();
    } else if (m_state != State::Idle) {
        end(m_clock.wallNow(), QStringLiteral("остановлено"));
    }
    m_state = State::Idle;
}

bool ScheduleRunner::paused(const PlanWindow& window) const {
    return m_pausedUntil.isValid() && window.start < m_pausedUntil;
}

QString ScheduleRunner::status() const {
    const QDateTime now = m_clock.wallNow();
    QStringList lines;
    if (m_state == State::Running || m_state == State::Finishing) {
        lines << QStringLiteral("играет: %1, проход %2, с %3")
                     .arg(playing())
                     .arg(m_passes + 1)
                     .arg(m_since.isValid() ? localStamp(m_since, m_zone)
                                            : QStringLiteral("первого кадра"));
    } else {
        lines << QStringLiteral("играет: ничего");
    }
    const std::vector<PlanWindow> plan =
        planWindows(m_schedule, m_zone, now, PlanDays, m_playedOut);
    const auto next = std::find_if(
        plan.begin(), plan.end(), [&](const PlanWindow& w) { return w.start > now && !paused(w); });
    lines << (next == plan.end()
                  ? QStringLiteral("следующее окно: нет в ближайшие дни")
                  : QStringLiteral("следующее окно: ") + planLine(m_schedule, *next, m_zone));
    lines << (m_pausedUntil.isValid()
                  ? QStringLiteral("пауза: до ") + localStamp(m_pausedUntil, m_zone)
                  : QStringLiteral("пауза: нет"));
    return lines.join(u'\n') + u'\n';
}

QString ScheduleRunner::skip() {
    if (m_state != State::Running && m_state != State::Finishing) {
        return QStringLiteral("пропускать нечего: ничего не играет\n");
    }
    m_skipping = true;
    m_starter.finishFrame();
    return QStringLiteral("пропуск: %1\n").arg(playing());
}

QString ScheduleRunner::pauseTonight() {
    const QDateTime now = m_clock.wallNow();
    const QDateTime local = now.toTimeZone(m_zone);
    // The evening a night belongs to began on the day before, until noon.
    const QDate evening = local.time() < QTime(12, 0) ? local.date().addDays(-1) : local.date();
    m_pausedUntil = localInstant(evening.addDays(1), QTime(12, 0), m_zone);
    if (m_state == State::Prepared) {
        m_starter.stop();
        m_next.reset();
        m_state = State::Idle;
    } else if (m_state != State::Idle) {
        end(now, QStringLiteral("пауза"));
    }
    const QString until = localStamp(m_pausedUntil, m_zone);
    say(now, QStringLiteral("пауза до ") + until);
    return QStringLiteral("пауза до %1\n").arg(until);
}

QString ScheduleRunner::resume() {
    if (!m_pausedUntil.isValid()) {
        return QStringLiteral("паузы нет\n");
    }
    m_pausedUntil = {};
    say(m_clock.wallNow(), QStringLiteral("пауза снята"));
    m_tellNext = true;
    return QStringLiteral("пауза снята\n");
}

void ScheduleRunner::replaceSchedule(Schedule schedule) {
    const QDateTime now = m_clock.wallNow();
    const auto deviceOf = [](const Schedule& s) {
        Schedule only;
        only.device = s.device;
        return encodeSchedule(only);
    };
    const size_t entry = static_cast<size_t>(m_window.entry);
    bool kept =
        m_state != State::Idle && !m_next && entry < schedule.entries.size() &&
        deviceOf(schedule) == deviceOf(m_schedule) &&
        encodeScheduleEntry(schedule.entries[entry]) == encodeScheduleEntry(entryOf(m_window));
    if (kept) {
        const std::vector<PlanWindow> plan =
            planWindows(schedule, m_zone, now, PlanDays, m_playedOut);
        kept = std::find(plan.begin(), plan.end(), m_window) != plan.end();
    }
    // A run that does not go on ends as the schedule it was started from says.
    if (!kept && m_state == State::Prepared) {
        m_starter.stop();
        m_next.reset();
        m_state = State::Idle;
    } else if (!kept && m_state != State::Idle) {
        end(now, QStringLiteral("расписание перечитано"));
    }
    m_schedule = std::move(schedule);
    m_failed.reset();
    m_listGoesOn = m_listGoesOn && kept;
    m_tellNext = true;
    say(now, QStringLiteral("расписание перечитано"));
}
