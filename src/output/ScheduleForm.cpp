#include "ScheduleForm.h"

#include "ScheduleFile.h"
#include "SchedulePlan.h"

#include <QDir>
#include <QFileInfo>

QStringList scheduleColumnTitles() {
    return {QStringLiteral("Проект"), QStringLiteral("Дни"),    QStringLiteral("С"),
            QStringLiteral("До"),     QStringLiteral("Повтор"), QStringLiteral("В конце")};
}

namespace {

const char* const DayNames[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};

QString daysWords(uint8_t days) {
    QStringList names;
    for (int d = 1; d <= 7; ++d) {
        if ((days >> (d - 1)) & 1u) {
            names << QString::fromUtf8(DayNames[d - 1]);
        }
    }
    return names.join(u',');
}

// The days as the table shows them («пн,ср»), or as the file writes them ("1,3").
std::optional<uint8_t> readDays(const QString& text, QString* error) {
    QString digits = text;
    for (int d = 1; d <= 7; ++d) {
        digits.replace(QString::fromUtf8(DayNames[d - 1]), QString::number(d), Qt::CaseInsensitive);
    }
    return parseScheduleDays(digits, error);
}

std::optional<int> readRepeat(const QString& text, QString* error) {
    const QStringList words = scheduleRepeatChoices();
    if (text == words[0]) {
        return 0;
    }
    if (text == words[1]) {
        return 1;
    }
    const std::optional<int> passes = parseScheduleRepeat(text, error);
    if (!passes) {
        *error = QStringLiteral("нужно «всегда», «один раз» или число проходов от 1 до 255");
    }
    return passes;
}

std::optional<ScheduleAtEnd> readAtEnd(const QString& text, QString* error) {
    const QStringList words = scheduleAtEndChoices();
    if (text == words[0]) {
        return ScheduleAtEnd::FinishPass;
    }
    if (text == words[1]) {
        return ScheduleAtEnd::Stop;
    }
    const std::optional<ScheduleAtEnd> atEnd = parseScheduleAtEnd(text, error);
    if (!atEnd) {
        *error = QStringLiteral("нужно «доиграть проход» или «остановить»");
    }
    return atEnd;
}

} // namespace

QStringList scheduleDayNames() {
    QStringList names;
    for (const char* name : DayNames) {
        names << QString::fromUtf8(name);
    }
    return names;
}

QStringList scheduleRepeatChoices() {
    return {QStringLiteral("всегда"), QStringLiteral("один раз")};
}

QStringList scheduleAtEndChoices() {
    return {QStringLiteral("доиграть проход"), QStringLiteral("остановить")};
}

QString scheduleRowNote(const Schedule& schedule, const ScheduleEntry& e) {
    QStringList notes;
    const bool pastMidnight = e.followsSun()
                                  ? e.fromSun && e.toSun && e.fromSun->event == SunEvent::Sunset &&
                                        e.toSun->event == SunEvent::Sunrise
                                  : e.to <= e.from;
    if (pastMidnight) {
        notes << QStringLiteral("через полночь");
    }
    QStringList shows = e.isList() ? e.shows : QStringList{e.project};
    if (!e.intro.isEmpty()) {
        shows.prepend(e.intro);
    }
    for (const QString& show : shows) {
        if (!QFileInfo::exists(schedule.projectPath(show))) {
            notes << QStringLiteral("нет файла ") + show;
        }
    }
    return notes.join(QStringLiteral("; "));
}

std::vector<ScheduleRowFields> scheduleRows(const Schedule& schedule) {
    std::vector<ScheduleRowFields> rows;
    for (const ScheduleEntry& e : schedule.entries) {
        // What the table has no column for moves with the row as the file writes it.
        QJsonObject rest = encodeScheduleEntry(e);
        for (const char* shown : {"project", "days", "from", "to", "repeat", "atEnd"}) {
            rest.remove(QLatin1String(shown));
        }
        const QStringList repeat = scheduleRepeatChoices();
        rows.push_back({e.project, daysWords(e.days), momentText(e.fromMoment()),
                        momentText(e.toMoment()),
                        e.passes < 2 ? repeat[e.passes] : QString::number(e.passes),
                        scheduleAtEndChoices()[e.atEnd == ScheduleAtEnd::Stop ? 1 : 0], rest});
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
        const std::optional<uint8_t> days = readDays(r.days, &reason);
        const std::optional<ScheduleMoment> from =
            days ? parseScheduleMoment(r.from, &reason) : std::nullopt;
        const std::optional<ScheduleMoment> to =
            from ? parseScheduleMoment(r.to, &reason) : std::nullopt;
        const std::optional<int> passes = to ? readRepeat(r.repeat, &reason) : std::nullopt;
        const std::optional<ScheduleAtEnd> atEnd =
            passes ? readAtEnd(r.atEnd, &reason) : std::nullopt;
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
    for (const PlanWindow& w : planWindows(schedule, zone, now, 8)) {
        if (w.start >= now) {
            const QDateTime local = w.start.toTimeZone(zone);
            // Shows of one name in several folders are told apart by the folder.
            const ScheduleEntry& e = schedule.entries[static_cast<size_t>(w.entry)];
            const QFileInfo first(schedule.projectPath(e.isList() ? e.shows.first() : e.project));
            return QStringLiteral("Следующий показ: %1 %2 — %3 в папке «%4»")
                .arg(QString::fromUtf8(DayNames[local.date().dayOfWeek() - 1]),
                     local.toString(QStringLiteral("dd.MM HH:mm")),
                     e.isList() ? e.title() : first.fileName(), first.dir().dirName());
        }
    }
    return QStringLiteral("Следующий показ: нет в ближайшие дни");
}
