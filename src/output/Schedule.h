#pragma once

#include "SolarTimes.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// A time of day that follows the sun: its rising or setting at the schedule's place, moved by
// an offset.
struct SunTime {
    SunEvent event = SunEvent::Sunset;
    int offsetMin = 0;
    bool operator==(const SunTime&) const = default;
};
// A start or an end as written: a clock time or a time by the sun.
using ScheduleMoment = std::variant<QTime, SunTime>;

// How the show of a window ends when the window closes: the pass under way plays to its end, or
// the lamps go dark at once.
enum class ScheduleAtEnd { FinishPass, Stop };

// The device every entry of a schedule plays on, with the flags of the play verb. `extra` holds
// the keys this program does not know, written back as they were read.
struct ScheduleDevice {
    int device = 0; // an index of outputDevices()
    QString host;
    int universe = 1;
    int address = 1;
    int priority = 100;
    uint16_t lptBase = 0x378;
    int com = 1;
    int intervalMs = 100;
    bool music = true;
    QJsonObject extra;
};

struct ScheduleEntry {
    // The show, or a list of shows; paths as written: relative to the schedule file's folder,
    // or absolute.
    QString project;
    QStringList shows;    // when any, `project` is empty and `passes` counts passes of the list
    bool shuffle = false; // each show once in a pass, in an order drawn anew for each pass
    QString intro;        // played once at the start of the window, before the list
    int pauseS = 0;       // dark seconds between the shows of a list
    uint8_t days = 0x7F;  // bit d-1 set: plays on ISO weekday d (1 = Monday)
    QTime from{17, 30};   // local wall-clock times; `to` at or before `from` runs past midnight
    QTime to{23, 0};
    // In place of the clock times when set. An end by the sun is the first after the start; a
    // clock end after a start by the sun is the next day's before noon, the same day's after.
    std::optional<SunTime> fromSun;
    std::optional<SunTime> toSun;
    int passes = 0; // 1..255, or 0 for an endless loop
    ScheduleAtEnd atEnd = ScheduleAtEnd::FinishPass;
    // The season, both days included; a null date leaves that side open.
    QDate firstDay;
    QDate lastDay;
    std::vector<QDate> except; // days it does not play
    std::vector<QDate> only;   // when any: the days it plays, whatever its weekdays
    QJsonObject extra;

    bool playsOn(int isoWeekday) const { return (days >> (isoWeekday - 1)) & 1u; }
    // Whether a window starts on `date`: a window past midnight is the day's it starts on.
    bool playsOn(const QDate& date) const;
    bool isList() const { return !shows.isEmpty(); }
    bool followsSun() const { return fromSun || toSun; }
    ScheduleMoment fromMoment() const { return fromSun ? ScheduleMoment(*fromSun) : from; }
    ScheduleMoment toMoment() const { return toSun ? ScheduleMoment(*toSun) : to; }
    void setFrom(const ScheduleMoment& m);
    void setTo(const ScheduleMoment& m);
    // "xmas.prj", or a list's shows: "a.prj, b.prj".
    QString title() const { return isList() ? shows.join(QStringLiteral(", ")) : project; }
};

struct Schedule {
    ScheduleDevice device;
    std::optional<GeoPlace> place; // where the sun times are reckoned
    std::vector<ScheduleEntry> entries;
    QJsonObject extra;
    QString folder; // where relative project paths start; not written to the file

    // The file a run opens for `entry`, or for a path of its list.
    QString projectPath(const ScheduleEntry& entry) const;
    QString projectPath(const QString& written) const;
};

// The texts of an entry's fields as the file and the plan write them.
QString repeatText(int passes);
QString atEndText(ScheduleAtEnd atEnd);
QString timeText(const QTime& time);
// "17:30", or "sunset", "sunrise+00:20", "sunset-01:00".
QString momentText(const ScheduleMoment& moment);
