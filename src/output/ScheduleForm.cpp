#include "ScheduleForm.h"

#include "ScheduleFile.h"
#include "SchedulePlan.h"

#include <QFileInfo>

QStringList scheduleColumnTitles() {
    return {QStringLiteral("Проект"), QStringLiteral("Дни"),    QStringLiteral("С"),
            QStringLiteral("До"),     QStringLiteral("Повтор"), QStringLiteral("В конце")};
}

std::vector<ScheduleRowFields> scheduleRows(const Schedule& schedule) {
    std::vector<ScheduleRowFields> rows;
    for (const ScheduleEntry& e : schedule.entries) {
        // What the table has no column for moves with the row as the file writes it.
        QJsonObject rest = encodeScheduleEntry(e);
        for (const char* shown : {"project", "days", "from", "to", "repeat", "atEnd"}) {
            rest.remove(QLatin1String(shown));
        }
        rows.push_back({e.project, daysText(e.days), momentText(e.fromMoment()),
                        momentText(e.toMoment()), repeatText(e.passes), atEndText(e.atEnd), rest});
    }
    return rows;
}

std::variant<Schedule, QString> scheduleFromFields(const Schedule& base,
                                                   const ScheduleDevice& device,
                                                   const std::vector<ScheduleRowFields>& rows) {
    const QStringList titles = scheduleColumnTitles();
    Schedule schedule = base;
    schedule.device = device;
    schedule.entries.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ScheduleRowFields& r = rows[i];
        QString reason;
        int column = -1;
        ScheduleEntry e;
        e.project = r.project.trimmed();
        e.extra = r.extra;
        const std::optional<uint8_t> days = parseScheduleDays(r.days, &reason);
        const std::optional<ScheduleMoment> from =
            days ? parseScheduleMoment(r.from, &reason) : std::nullopt;
        const std::optional<ScheduleMoment> to =
            from ? parseScheduleMoment(r.to, &reason) : std::nullopt;
        const std::optional<int> passes =
            to ? parseScheduleRepeat(r.repeat, &reason) : std::nullopt;
        const std::optional<ScheduleAtEnd> atEnd =
            passes ? parseScheduleAtEnd(r.atEnd, &reason) : std::nullopt;
        if (e.project.isEmpty() && !r.extra.contains(QLatin1String("shows"))) {
            column = 0;
            reason = QStringLiteral("не задан файл проекта");
        } else {
            column = !days ? 1 : !from ? 2 : !to ? 3 : !passes ? 4 : !atEnd ? 5 : -1;
        }
        if (column >= 0) {
            return QStringLiteral("Запись %1, поле «%2»: %3")
                .arg(i + 1)
                .arg(titles[column], reason);
        }
        e.days = *days;
        e.setFrom(*from);
        e.setTo(*to);
        e.passes = *passes;
        e.atEnd = *atEnd;
        schedule.entries.push_back(e);
    }
    // The device and the keys without a column go through the reader itself, so the dialog
    // refuses what a file would.
    QString error;
    std::optional<Schedule> read =
        decodeSchedule(encodeSchedule(schedule), schedule.folder, &error);
    if (!read) {
        error[0] = error[0].toUpper();
        return error;
    }
    return std::move(*read);
}

QString nextShowText(const Schedule& schedule, const QTimeZone& zone, const QDateTime& now) {
    static const char* const Weekdays[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
    for (const PlanWindow& w : planWindows(schedule, zone, now, 8)) {
        if (w.start >= now) {
            const QDateTime local = w.start.toTimeZone(zone);
            return QStringLiteral("Следующий показ: %1 %2 — %3")
                .arg(QString::fromUtf8(Weekdays[local.date().dayOfWeek() - 1]),
                     local.toString(QStringLiteral("dd.MM HH:mm")),
                     QFileInfo(schedule.entries[static_cast<size_t>(w.entry)].title()).fileName());
        }
    }
    return QStringLiteral("Следующий показ: нет в ближайшие дни");
}
