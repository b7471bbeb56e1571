#include "Schedule.h"

#include <QDir>

#include <algorithm>

bool ScheduleEntry::playsOn(const QDate& date) const {
    const auto listed = [&](const std::vector<QDate>& list) {
        return std::find(list.begin(), list.end(), date) != list.end();
    };
    if ((firstDay.isValid() && date < firstDay) || (lastDay.isValid() && date > lastDay) ||
        listed(except)) {
        return false;
    }
    return only.empty() ? playsOn(date.dayOfWeek()) : listed(only);
}

QString Schedule::projectPath(const ScheduleEntry& entry) const {
    return projectPath(entry.project);
}

QString Schedule::projectPath(const QString& written) const {
    return QDir(folder).absoluteFilePath(written);
}

QString repeatText(int passes) {
    return passes == 0   ? QStringLiteral("loop")
           : passes == 1 ? QStringLiteral("once")
                         : QString::number(passes);
}

QString atEndText(ScheduleAtEnd atEnd) {
    return atEnd == ScheduleAtEnd::Stop ? QStringLiteral("stop") : QStringLiteral("finishPass");
}

QString timeText(const QTime& time) {
    return time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}
