/*
 * Resolves an entry's project path and turns its fields into the words the schedule file uses.
 */
#include "Schedule.h"

#include <QDir>

QString Schedule::projectPath(const ScheduleEntry& entry) const {
    return QDir(folder).absoluteFilePath(entry.project);
}

QString repeatText(int passes) {
    return passes == 0   ? QStringLiteral("loop")
           : passes == 1 ? QStringLiteral("once")
                         : QString::number(passes);
}

QString atEndText(ScheduleAtEnd atEnd) {
    return atEnd == ScheduleAtEnd::Stop ? QStringLiteral("stop") : QStringLiteral("finishPass");
}

// Seconds are written only when they are not zero: 17:30:00 becomes 17:30, 17:30:05 stays whole.
QString timeText(const QTime& time) {
    return time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}
