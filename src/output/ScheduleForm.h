#pragma once

#include "Schedule.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <QTimeZone>

#include <variant>
#include <vector>

// One row of the schedule dialog's table as typed, with the keys of its entry the table has no
// column for (as the file writes them), which move with the row.
struct ScheduleRowFields {
    QString project;
    QString days;
    QString from;
    QString to;
    QString repeat;
    QString atEnd;
    QJsonObject extra;
};

// The table's column titles, in the order of the fields above.
QStringList scheduleColumnTitles();
// What the table's fields are chosen from: the days' short names from Monday on; «всегда» and
// «один раз» (else a number of passes); what a window's end does to the pass under way.
QStringList scheduleDayNames();
QStringList scheduleRepeatChoices();
QStringList scheduleAtEndChoices();
// What a row should say of its entry: «через полночь», the shows whose files are not there.
QString scheduleRowNote(const Schedule& schedule, const ScheduleEntry& entry);

std::vector<ScheduleRowFields> scheduleRows(const Schedule& schedule);
// The schedule the fields describe, over `base` (whose folder and unknown keys it keeps), or the
// message for the first field that is wrong; each field is checked as the file reader checks it.
std::variant<Schedule, QString> scheduleFromFields(const Schedule& base,
                                                   const ScheduleDevice& device,
                                                   const std::vector<ScheduleRowFields>& rows);

// "Следующий показ: пт 25.12 17:30 — xmas.prj": the first window that starts from `now` on, in
// the week and a day ahead.
QString nextShowText(const Schedule& schedule, const QTimeZone& zone, const QDateTime& now);
