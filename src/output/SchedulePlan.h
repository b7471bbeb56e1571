#pragma once

#include "Schedule.h"

#include <QDateTime>
#include <QTimeZone>

#include <vector>

// One stretch of time in which one entry plays. `start` may lie before the moment the plan was
// made for: the window is open then.
struct PlanWindow {
    QDateTime start;
    QDateTime end;
    int entry = 0; // index into Schedule::entries
    // The window ends where its entry's own does; else an entry listed earlier takes over then.
    bool ownEnd = true;
    bool operator==(const PlanWindow&) const = default;
};

// An entry whose show has played out at `at`: its window open then has ended for the plan, so
// that a later entry whose window is open plays in its place.
struct PlayedOut {
    int entry = 0;
    QDateTime at;
};

// A day on which an entry by the sun has no window: the sun stays up, or down, all day.
struct PlanNote {
    QDate date;
    int entry = 0;
    bool upAllDay = false;
};

// The instant a wall-clock time of a day takes effect in `zone`: a time skipped by a change of
// the clocks takes effect when the clock reaches the end of the skipped stretch; a time that
// happens twice, at its first occurrence.
QDateTime localInstant(const QDate& date, const QTime& time, const QTimeZone& zone);

// The windows that play from `now` for `days` days, in time order, after the rules of overlap:
// at any moment the first entry of the list whose window is open plays, so a later entry starts
// when an earlier one's window has ended, if its own is still open then. Windows that end by
// `now` are left out, as are those that start `days` days after it or later.
// `sunless`, when given, gets the days from `now` on that an entry by the sun has no window.
std::vector<PlanWindow> planWindows(const Schedule& schedule, const QTimeZone& zone,
                                    const QDateTime& now, int days,
                                    const std::vector<PlayedOut>& playedOut = {},
                                    std::vector<PlanNote>* sunless = nullptr);

// The zone the machine's clock is read in: the one the TZ variable names, else the system's. A
// zone the system does not know is read as UTC, and `unknown` (when given) gets the sentence that
// says so; it stays empty otherwise.
QTimeZone localZone(QString* unknown = nullptr);

// "2026-12-24 17:30:00" in `zone`.
QString localStamp(const QDateTime& instant, const QTimeZone& zone);

// "2027-06-20 окна нет: солнце не заходит (xmas.prj)".
QString sunlessLine(const Schedule& schedule, const PlanNote& note);

// One line of the plan as the schedule verb prints it:
// "2026-12-24 17:30:00 – 2026-12-24 23:00:00 shows/xmas.prj (loop, finishPass)".
QString planLine(const Schedule& schedule, const PlanWindow& window, const QTimeZone& zone);
