#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <vector>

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
    // "xmas.prj", or a list's shows: "a.prj, b.prj".
    QString title() const { return isList() ? shows.join(QStringLiteral(", ")) : project; }
};

struct Schedule {
    ScheduleDevice device;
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
