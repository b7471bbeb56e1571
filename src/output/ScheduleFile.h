#pragma once

#include "Schedule.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The schedule as JSON. The reader takes the whole file or nothing: the first thing wrong is told
// in a sentence that names the entry and the field. Keys it does not know are kept and written
// back; device keys left out take the play verb's defaults.
std::optional<Schedule> decodeSchedule(const QByteArray& bytes, const QString& folder,
                                       QString* error);
QByteArray encodeSchedule(const Schedule& schedule);
// One entry as the file writes it.
QJsonObject encodeScheduleEntry(const ScheduleEntry& entry);

// The keys of a device object over what `device` holds, as the schedule's device and a show's
// parts write them; the first thing wrong, as «устройство, поле «…»: …», or nothing.
std::optional<QString> readScheduleDevice(const QJsonObject& object, ScheduleDevice& device);

// The file read from `path`, its folder taken for relative project paths.
std::optional<Schedule> loadScheduleFile(const QString& path, QString* error);
// Written atomically: a failed save leaves the file that was there.
bool saveScheduleFile(const QString& path, const Schedule& schedule, QString* error);
// schedule.json in the program's configuration folder.
QString defaultSchedulePath();

// Each field's own check, shared with the schedule dialog so that it refuses what the reader
// refuses. Each gives the value, or nothing with the reason in `error`.
std::optional<QTime> parseScheduleTime(const QString& text, QString* error);
// A clock time or a time by the sun: "sunset", "sunrise+00:20", "sunset-01:00".
std::optional<ScheduleMoment> parseScheduleMoment(const QString& text, QString* error);
std::optional<int> parseScheduleRepeat(const QString& text, QString* error);
std::optional<ScheduleAtEnd> parseScheduleAtEnd(const QString& text, QString* error);
std::optional<uint8_t> parseScheduleDays(const QString& text, QString* error);
QString daysText(uint8_t days);
