#include "SchedulePlan.h"

#include <algorithm>

namespace {

constexpr qint64 Day = 86400;

struct Span {
    qint64 start; // ms since the epoch
    qint64 end;
    int entry;
};

int offsetAt(const QTimeZone& zone, qint64 secs) {
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()));
}

// The instant `moment` names on `date`; nothing on a day without that rising or setting, with
// `upAllDay` telling which kind of day it is.
std::optional<qint64> instantOn(const Schedule& schedule, const ScheduleMoment& moment,
                                const QDate& date, const QTimeZone& zone, bool* upAllDay) {
    if (const QTime* time = std::get_if<QTime>(&moment)) {
        return localInstant(date, *time, zone).toMSecsSinceEpoch();
    }
    const SunTime& sun = std::get<SunTime>(moment);
    const std::optional<QDateTime> at =
        sunTime(date, schedule.place.value_or(GeoPlace{}), sun.event, upAllDay);
    return at ? std::optional(at->toMSecsSinceEpoch() + qint64(sun.offsetMin) * 60000)
              : std::nullopt;
}

// Every window of every entry for the days from `first` to `last`, before the overlap rule, and
// the days a window by the sun has none.
std::vector<Span> rawWindows(const Schedule& schedule, const QTimeZone& zone, const QDate& first,
                             const QDate& last, std::vector<PlanNote>* sunless) {
    std::vector<Span> spans;
    // Counted, not compared: a date that is not valid must not turn this into an endless loop.
    const qint64 count = first.isValid() && last.isValid() ? first.daysTo(last) + 1 : 0;
    for (qint64 d = 0; d < count; ++d) {
        const QDate date = first.addDays(d);
        for (size_t i = 0; i < schedule.entries.size(); ++i) {
            const ScheduleEntry& e = schedule.entries[i];
            if (!e.playsOn(date)) {
                continue;
            }
            bool upAllDay = false;
            std::optional<qint64> start =
                instantOn(schedule, e.fromMoment(), date, zone, &upAllDay);
            std::optional<qint64> end;
            if (!e.followsSun()) {
                end = localInstant(e.to <= e.from ? date.addDays(1) : date, e.to, zone)
                          .toMSecsSinceEpoch();
            } else if (start && !e.toSun) {
                // A clock end after a start by the sun: one before noon is the night's, on the
                // next day; one from noon on is the day's own, and when the sun comes after it
                // that day has no window.
                end = localInstant(e.to < QTime(12, 0) ? date.addDays(1) : date, e.to, zone)
                          .toMSecsSinceEpoch();
            } else if (start) {
                end = instantOn(schedule, e.toMoment(), date, zone, &upAllDay);
                if (end && *end <= *start) {
                    end = instantOn(schedule, e.toMoment(), date.addDays(1), zone, &upAllDay);
                }
            }
            if (!start || !end) {
                if (sunless) {
                    sunless->push_back({date, static_cast<int>(i), upAllDay});
                }
                continue;
            }
            // A window inside a skipped hour has nothing left of it.
            if (*end > *start) {
                spans.push_back({*start, *end, static_cast<int>(i)});
            }
        }
    }
    return spans;
}

} // namespace

QDateTime localInstant(const QDate& date, const QTime& time, const QTimeZone& zone) {
    // The wall time read as if it were UTC; taking a zone's offset from it gives the real instant.
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
    // The offsets a day either side cover both sides of any change near this time.
    const int before = offsetAt(zone, wall - Day);
    const int after = offsetAt(zone, wall + Day);
    std::vector<qint64> candidates;
    for (const int offset : {before, after}) {
        // An offset counts only if the zone really has it at the instant it leads to. If 03:00 at
        // +2 goes back to 02:00 at +1, then 02:30 passes with both, as 00:30 and 01:30 UTC, and
        // the smaller one is the first occurrence.
        if (offsetAt(zone, wall - offset) == offset) {
            candidates.push_back(wall - offset);
        }
    }
    if (!candidates.empty()) {
        return QDateTime::fromSecsSinceEpoch(
            *std::min_element(candidates.begin(), candidates.end()), zone);
    }
    // Skipped: the first instant whose wall-clock time is not before the one asked for is the
    // change itself.
    qint64 low = wall - std::max(before, after);
    qint64 high = wall - std::min(before, after);
    // If 02:00 at +1 jumps to 03:00 at +2, then 02:30 is searched for between 00:30 and 01:30 UTC.
    // At 00:59:59 UTC the clock shows 01:59:59, too early; at 01:00 it shows 03:00, so the search
    // ends there.
    while (low < high) {
        const qint64 mid = low + (high - low) / 2;
        if (mid + offsetAt(zone, mid) >= wall) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return QDateTime::fromSecsSinceEpoch(low, zone);
}

std::vector<PlanWindow> planWindows(const Schedule& schedule, const QTimeZone& zone,
                                    const QDateTime& now, int days,
                                    const std::vector<PlayedOut>& playedOut,
                                    std::vector<PlanNote>* sunless) {
    const QDateTime local = now.toTimeZone(zone);
    const qint64 from = now.toMSecsSinceEpoch();
    const qint64 horizon = local.addDays(days).toMSecsSinceEpoch();
    // A window of the day before may still be open; one of the last day may start in range.
    std::vector<PlanNote> notes;
    std::vector<Span> raw =
        rawWindows(schedule, zone, local.date().addDays(-1), local.date().addDays(days), &notes);
    if (sunless) {
        for (const PlanNote& n : notes) {
            if (n.date >= local.date() && n.date < local.date().addDays(days)) {
                sunless->push_back(n);
            }
        }
    }
    for (const PlayedOut& p : playedOut) {
        const qint64 at = p.at.toMSecsSinceEpoch();
        for (Span& s : raw) {
            if (s.entry == p.entry && s.start <= at && at < s.end) {
                s.end = std::max(s.start, at);
            }
        }
    }
    std::erase_if(raw, [](const Span& s) { return s.end <= s.start; });

    std::vector<qint64> bounds;
    for (const Span& s : raw) {
        bounds.push_back(s.start);
        bounds.push_back(s.end);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    struct Played {
        Span span;
        bool ownEnd;
    };
    std::vector<Played> played;
    const Span* last = nullptr;
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        const Span* winner = nullptr;
        for (const Span& s : raw) {
            if (s.start <= bounds[k] && s.end >= bounds[k + 1] &&
                (!winner || s.entry < winner->entry)) {
                winner = &s;
            }
        }
        if (winner && winner == last) {
            played.back().span.end = bounds[k + 1];
        } else if (winner) {
            played.push_back({{bounds[k], bounds[k + 1], winner->entry}, false});
        }
        if (winner) {
            played.back().ownEnd = winner->end == bounds[k + 1];
        }
        last = winner;
    }

    std::vector<PlanWindow> windows;
    for (const auto& [s, ownEnd] : played) {
        if (s.end > from && s.start < horizon) {
            windows.push_back({QDateTime::fromMSecsSinceEpoch(s.start, zone),
                               QDateTime::fromMSecsSinceEpoch(s.end, zone), s.entry, ownEnd});
        }
    }
    return windows;
}

QTimeZone localZone(QString* unknown) {
    const QString given = qEnvironmentVariable("TZ");
    QString id = given;
    if (id.startsWith(u':')) {
        id.remove(0, 1);
    }
    const qsizetype folder = id.indexOf(QLatin1String("zoneinfo/"));
    if (folder >= 0) {
        id = id.mid(folder + 9);
    }
    const QTimeZone named(id.toUtf8());
    if (!id.isEmpty() && named.isValid()) {
        return named;
    }
    const QTimeZone system = QTimeZone::systemTimeZone();
    if (id.isEmpty() && system.isValid()) {
        return system;
    }
    if (unknown) {
        *unknown = QStringLiteral("Часовой пояс «%1» неизвестен: время считается по UTC")
                       .arg(id.isEmpty() ? QString::fromUtf8(system.id()) : given);
    }
    return QTimeZone::utc();
}

QString localStamp(const QDateTime& instant, const QTimeZone& zone) {
    return instant.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString sunlessLine(const Schedule& schedule, const PlanNote& note) {
    return QStringLiteral("%1 окна нет: солнце %2 (%3)")
        .arg(note.date.toString(QStringLiteral("yyyy-MM-dd")),
             note.upAllDay ? QStringLiteral("не заходит") : QStringLiteral("не восходит"),
             schedule.entries[static_cast<size_t>(note.entry)].title());
}

QString planLine(const Schedule& schedule, const PlanWindow& window, const QTimeZone& zone) {
    const ScheduleEntry& e = schedule.entries[static_cast<size_t>(window.entry)];
    return QStringLiteral("%1 – %2 %3 (%4, %5)")
        .arg(localStamp(window.start, zone), localStamp(window.end, zone), e.title(),
             repeatText(e.passes), atEndText(e.atEnd));
}
