#include "Schedule.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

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

void ScheduleEntry::setFrom(const ScheduleMoment& m) {
    const SunTime* sun = std::get_if<SunTime>(&m);
    fromSun = sun ? std::optional(*sun) : std::nullopt;
    if (const QTime* t = std::get_if<QTime>(&m)) {
        from = *t;
    }
}

void ScheduleEntry::setTo(const ScheduleMoment& m) {
    const SunTime* sun = std::get_if<SunTime>(&m);
    toSun = sun ? std::optional(*sun) : std::nullopt;
    if (const QTime* t = std::get_if<QTime>(&m)) {
        to = *t;
    }
}

QString momentText(const ScheduleMoment& moment) {
    if (const QTime* t = std::get_if<QTime>(&moment)) {
        return timeText(*t);
    }
    const SunTime& sun = std::get<SunTime>(moment);
    QString text =
        sun.event == SunEvent::Sunrise ? QStringLiteral("sunrise") : QStringLiteral("sunset");
    if (sun.offsetMin != 0) {
        const int m = std::abs(sun.offsetMin);
        text += QStringLiteral("%1%2:%3")
                    .arg(QChar(sun.offsetMin < 0 ? u'-' : u'+'))
                    .arg(m / 60, 2, 10, QLatin1Char('0'))
                    .arg(m % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// Seconds are written only when they are not zero: 17:30:00 becomes 17:30, 17:30:05 stays whole.
QString timeText(const QTime& time) {
    return time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}
