#include "ScheduleFile.h"

#include "DmxUniverse.h"
#include "FileIo.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "SystemText.h"
#include "TransmissionRules.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <array>
#include <cmath>
#include <span>

namespace {

// A schedule is a few entries; anything this large is not one.
constexpr qint64 LargestFile = 1 << 20;

const QString DeviceKeys[] = {
    QStringLiteral("kind"),    QStringLiteral("host"),       QStringLiteral("universe"),
    QStringLiteral("address"), QStringLiteral("priority"),   QStringLiteral("lptBase"),
    QStringLiteral("com"),     QStringLiteral("intervalMs"), QStringLiteral("music")};
const QString EntryKeys[] = {
    QStringLiteral("project"), QStringLiteral("days"),   QStringLiteral("from"),
    QStringLiteral("to"),      QStringLiteral("repeat"), QStringLiteral("atEnd"),
    QStringLiteral("dates"),   QStringLiteral("except"), QStringLiteral("only"),
    QStringLiteral("shows"),   QStringLiteral("order"),  QStringLiteral("intro"),
    QStringLiteral("pauseS")};

const QString DayForm = QStringLiteral("yyyy-MM-dd");

// Works on its own copy, so the caller's object keeps its keys.
QJsonObject withoutKeys(QJsonObject object, std::span<const QString> keys) {
    for (const QString& key : keys) {
        object.remove(key);
    }
    return object;
}

std::optional<QDate> day(const QJsonValue& value) {
    const QDate date = QDate::fromString(value.toString(), DayForm);
    return value.isString() && date.isValid() ? std::optional(date) : std::nullopt;
}

QJsonArray dayArray(const std::vector<QDate>& days) {
    QJsonArray list;
    for (const QDate& d : days) {
        list.append(d.toString(DayForm));
    }
    return list;
}

// Reads one object's fields; the first failure keeps its sentence and stops the rest.
class Fields {
public:
    // The object is held by reference and must outlive this reader.
    Fields(const QJsonObject& object, QString where)
        : m_object(object), m_where(std::move(where)) {}

    bool failed() const { return !m_problem.isEmpty(); }
    // The stored part begins with a comma and follows the place directly, as in «запись 2, поле
    // «days»: не задано».
    QString problem() const { return m_where + m_problem; }

    void fail(const QString& key, const QString& reason) {
        if (!failed()) {
            m_problem = QStringLiteral(", поле «%1»: %2").arg(key, reason);
        }
    }

    // The value of `key`, or nothing when it is left out (or something failed already).
    std::optional<QJsonValue> get(const QString& key) const {
        if (failed() || !m_object.contains(key)) {
            return std::nullopt;
        }
        return m_object.value(key);
    }

    void integer(const QString& key, int first, int last, int& out) {
        const std::optional<QJsonValue> v = get(key);
        if (!v) {
            return;
        }
        // The value is tested as a double before the cast: 4.5 differs from its floor, and a
        // number too large for int fails the range test instead of reaching the conversion. On
        // failure out keeps its old value.
        const double d = v->toDouble(NAN);
        if (!v->isDouble() || d != std::floor(d) || d < first || d > last) {
            fail(key, QStringLiteral("нужно целое число от %1 до %2").arg(first).arg(last));
            return;
        }
        out = static_cast<int>(d);
    }

    // A list of days "ГГГГ-ММ-ДД".
    void dayList(const QString& key, std::vector<QDate>& out) {
        const std::optional<QJsonValue> v = get(key);
        if (!v) {
            return;
        }
        out.clear();
        for (const QJsonValue& d : v->toArray()) {
            const std::optional<QDate> date = day(d);
            if (!date) {
                break;
            }
            out.push_back(*date);
        }
        if (!v->isArray() || out.size() != static_cast<size_t>(v->toArray().size())) {
            out.clear();
            fail(key, QStringLiteral("нужен список дней ГГГГ-ММ-ДД, например [\"2027-12-31\"]"));
        }
    }

    void string(const QString& key, QString& out) {
        const std::optional<QJsonValue> v = get(key);
        if (v && !v->isString()) {
            fail(key, QStringLiteral("нужна строка"));
        } else if (v) {
            out = v->toString();
        }
    }

    // Reads a string field through one of the text parsers below. An absent key fails only when it
    // is required; otherwise out keeps its default.
    template <typename T, typename Parse>
    void parsed(const QString& key, Parse parse, T& out, bool required) {
        const std::optional<QJsonValue> v = get(key);
        if (!v) {
            if (required && !failed()) {
                fail(key, QStringLiteral("не задано"));
            }
            return;
        }
        // The parsers fill in the reason when they refuse a text. It stays empty when the value
        // was no string and no parser ran, and that selects the message below.
        QString reason;
        const std::optional<T> value = v->isString() ? parse(v->toString(), &reason) : std::nullopt;
        if (!value) {
            fail(key, reason.isEmpty() ? QStringLiteral("нужна строка") : reason);
            return;
        }
        out = *value;
    }

private:
    const QJsonObject& m_object;
    QString m_where;
    QString m_problem;
};

} // namespace

std::optional<QString> readScheduleDevice(const QJsonObject& object, ScheduleDevice& device) {
    Fields f(object, QStringLiteral("устройство"));
    QString kind = QLatin1String(outputDevices()[device.device].name);
    f.string(QStringLiteral("kind"), kind);
    device.device = outputDeviceIndex(kind);
    if (device.device < 0) {
        f.fail(QStringLiteral("kind"), QStringLiteral("нужно одно из: ") + outputDeviceNames());
    }
    f.string(QStringLiteral("host"), device.host);
    if (!device.host.isEmpty() && !isWellFormedHost(device.host)) {
        f.fail(QStringLiteral("host"), QStringLiteral("нужен адрес IPv4 или имя узла"));
    }
    // A universe kept from another network device is only checked against the protocol in use.
    const std::optional<NetworkProtocol> protocol =
        device.device >= 0 ? outputDevices()[device.device].network : std::nullopt;
    const UniverseRange universes =
        protocol ? universeRange(*protocol)
                 : UniverseRange{universeRange(NetworkProtocol::ArtNet).first,
                                 universeRange(NetworkProtocol::Sacn).last};
    f.integer(QStringLiteral("universe"), universes.first, universes.last, device.universe);
    f.integer(QStringLiteral("address"), FirstDmxAddress, LastDmxAddress, device.address);
    f.integer(QStringLiteral("priority"), 0, LastPriority, device.priority);
    QString base = device.lptBase == 0x278 ? QStringLiteral("278") : QStringLiteral("378");
    f.string(QStringLiteral("lptBase"), base);
    if (base != QLatin1String("378") && base != QLatin1String("278")) {
        f.fail(QStringLiteral("lptBase"), QStringLiteral("нужно \"378\" или \"278\""));
    }
    device.lptBase = base == QLatin1String("278") ? 0x278 : 0x378;
    f.integer(QStringLiteral("com"), FirstComPort, LastComPort, device.com);
    f.integer(QStringLiteral("intervalMs"), FirstFrameInterval, LastFrameInterval,
              device.intervalMs);
    if (device.intervalMs % FrameIntervalStep != 0) {
        f.fail(QStringLiteral("intervalMs"), QStringLiteral("нужно от %1 до %2 с шагом %3")
                                                 .arg(FirstFrameInterval)
                                                 .arg(LastFrameInterval)
                                                 .arg(FrameIntervalStep));
    }
    if (const std::optional<QJsonValue> music = f.get(QStringLiteral("music"))) {
        if (!music->isBool()) {
            f.fail(QStringLiteral("music"), QStringLiteral("нужно true или false"));
        }
        device.music = music->toBool();
    }
    device.extra = withoutKeys(object, DeviceKeys);
    return f.failed() ? std::optional(f.problem()) : std::nullopt;
}

namespace {

std::optional<QString> readEntry(const QJsonValue& value, int number, ScheduleEntry& entry) {
    const QJsonObject object = value.toObject();
    Fields f(object, QStringLiteral("запись %1").arg(number));
    if (!value.isObject()) {
        return QStringLiteral("запись %1: нужен объект JSON").arg(number);
    }
    entry.project.clear();
    f.string(QStringLiteral("project"), entry.project);
    if (const std::optional<QJsonValue> shows = f.get(QStringLiteral("shows"))) {
        entry.shows.clear();
        for (const QJsonValue& s : shows->toArray()) {
            entry.shows << s.toString();
        }
        if (!shows->isArray() || entry.shows.isEmpty() || entry.shows.contains(QString())) {
            f.fail(QStringLiteral("shows"),
                   QStringLiteral("нужен список файлов проектов, например [\"a.prj\", \"b.prj\"]"));
        } else if (!entry.project.isEmpty()) {
            f.fail(QStringLiteral("shows"), QStringLiteral("задан вместе с «project»: нужно одно"));
        }
    }
    QString order = QStringLiteral("sequence");
    f.string(QStringLiteral("order"), order);
    if (order != QLatin1String("sequence") && order != QLatin1String("shuffle")) {
        f.fail(QStringLiteral("order"), QStringLiteral("нужно sequence или shuffle"));
    }
    entry.shuffle = order == QLatin1String("shuffle");
    f.string(QStringLiteral("intro"), entry.intro);
    f.integer(QStringLiteral("pauseS"), 0, 3600, entry.pauseS);
    for (const char* key : {"order", "intro", "pauseS"}) {
        if (!f.failed() && entry.shows.isEmpty() && object.contains(QLatin1String(key))) {
            f.fail(QLatin1String(key), QStringLiteral("действует только со списком «shows»"));
        }
    }
    f.dayList(QStringLiteral("except"), entry.except);
    f.dayList(QStringLiteral("only"), entry.only);
    if (const std::optional<QJsonValue> dates = f.get(QStringLiteral("dates"))) {
        const QJsonObject season = dates->toObject();
        const QJsonValue first = season.value(QStringLiteral("from"));
        const QJsonValue last = season.value(QStringLiteral("to"));
        entry.firstDay = first.isUndefined() ? QDate() : day(first).value_or(QDate());
        entry.lastDay = last.isUndefined() ? QDate() : day(last).value_or(QDate());
        if (!dates->isObject() || (!first.isUndefined() && !entry.firstDay.isValid()) ||
            (!last.isUndefined() && !entry.lastDay.isValid()) ||
            (first.isUndefined() && last.isUndefined())) {
            f.fail(QStringLiteral("dates"),
                   QStringLiteral("нужно {\"from\": \"ГГГГ-ММ-ДД\", \"to\": \"ГГГГ-ММ-ДД\"}"));
        } else if (entry.firstDay.isValid() && entry.lastDay.isValid() &&
                   entry.firstDay > entry.lastDay) {
            f.fail(QStringLiteral("dates"), QStringLiteral("первый день позже последнего"));
        }
    }
    if (!f.failed() && entry.project.isEmpty() && entry.shows.isEmpty()) {
        f.fail(QStringLiteral("project"), QStringLiteral("не задан файл проекта"));
    }
    if (const std::optional<QJsonValue> days = f.get(QStringLiteral("days"))) {
        const QJsonArray list = days->toArray();
        entry.days = 0;
        for (const QJsonValue& d : list) {
            const double n = d.toDouble(NAN);
            if (!d.isDouble() || n != std::floor(n) || n < 1 || n > 7) {
                entry.days = 0;
                break;
            }
            entry.days |= static_cast<uint8_t>(1u << (static_cast<int>(n) - 1));
        }
        if (!days->isArray() || entry.days == 0) {
            f.fail(QStringLiteral("days"),
                   QStringLiteral("нужен список дней недели от 1 (понедельник) до 7"));
        }
    } else if (!f.failed() && entry.only.empty()) {
        f.fail(QStringLiteral("days"), QStringLiteral("не задано"));
    }
    ScheduleMoment from = entry.from;
    ScheduleMoment to = entry.to;
    f.parsed(QStringLiteral("from"), parseScheduleMoment, from, true);
    f.parsed(QStringLiteral("to"), parseScheduleMoment, to, true);
    entry.setFrom(from);
    entry.setTo(to);
    if (const std::optional<QJsonValue> repeat = f.get(QStringLiteral("repeat"));
        repeat && repeat->isDouble()) {
        f.integer(QStringLiteral("repeat"), 1, 255, entry.passes);
    } else {
        f.parsed(QStringLiteral("repeat"), parseScheduleRepeat, entry.passes, false);
    }
    f.parsed(QStringLiteral("atEnd"), parseScheduleAtEnd, entry.atEnd, false);
    entry.extra = withoutKeys(object, EntryKeys);
    return f.failed() ? std::optional(f.problem()) : std::nullopt;
}

} // namespace

std::optional<ScheduleMoment> parseScheduleMoment(const QString& text, QString* error) {
    static const QRegularExpression sun(
        QStringLiteral("^(sunrise|sunset)(?:([+-])(\\d\\d):([0-5]\\d))?$"));
    const QRegularExpressionMatch m = sun.match(text);
    if (!m.hasMatch()) {
        const std::optional<QTime> time = parseScheduleTime(text, error);
        if (!time) {
            *error = QStringLiteral("нужно время ЧЧ:ММ или ЧЧ:ММ:СС, например 17:30, или sunset, "
                                    "sunrise, sunset+00:20, sunrise-01:00");
            return std::nullopt;
        }
        return *time;
    }
    SunTime time;
    time.event = m.captured(1) == QLatin1String("sunrise") ? SunEvent::Sunrise : SunEvent::Sunset;
    time.offsetMin = m.captured(3).toInt() * 60 + m.captured(4).toInt();
    if (m.captured(2) == QLatin1String("-")) {
        time.offsetMin = -time.offsetMin;
    }
    return time;
}

// On failure the message is written through error, which must not be null; the same holds for the
// other parsers here.
std::optional<QTime> parseScheduleTime(const QString& text, QString* error) {
    static const QRegularExpression form(QStringLiteral("^(\\d\\d):(\\d\\d)(?::(\\d\\d))?$"));
    const QRegularExpressionMatch m = form.match(text);
    // The pattern checks only the shape. Left-out seconds are captured as an empty text, which
    // toInt() reads as 0, and QTime finds the values out of range: 24:00 matches the pattern but
    // is no valid time.
    const QTime time =
        m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                     : QTime();
    if (!time.isValid()) {
        *error = QStringLiteral("нужно время ЧЧ:ММ или ЧЧ:ММ:СС, например 17:30");
        return std::nullopt;
    }
    return time;
}

// Returns the number of passes, with 0 for an endless loop; the text "0" itself is refused.
std::optional<int> parseScheduleRepeat(const QString& text, QString* error) {
    if (text == QLatin1String("loop")) {
        return 0;
    }
    if (text == QLatin1String("once")) {
        return 1;
    }
    bool ok = false;
    const int passes = text.toInt(&ok);
    // toInt() would accept a leading plus sign, so "+5" is turned away separately.
    if (!ok || passes < 1 || passes > 255 || text.startsWith(u'+')) {
        *error = QStringLiteral("нужно loop, once или число проходов от 1 до 255");
        return std::nullopt;
    }
    return passes;
}

std::optional<ScheduleAtEnd> parseScheduleAtEnd(const QString& text, QString* error) {
    if (text == QLatin1String("finishPass")) {
        return ScheduleAtEnd::FinishPass;
    }
    if (text == QLatin1String("stop")) {
        return ScheduleAtEnd::Stop;
    }
    *error = QStringLiteral("нужно finishPass или stop");
    return std::nullopt;
}

// Builds the day mask from a list such as "5,6,7": 16 + 32 + 64 = 112, or 0x70. Spaces around a
// number and doubled commas are tolerated, but one bad part refuses the whole text.
std::optional<uint8_t> parseScheduleDays(const QString& text, QString* error) {
    uint8_t days = 0;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int d = part.trimmed().toInt(&ok);
        if (!ok || d < 1 || d > 7) {
            // Drops the days gathered so far, so that the check after the loop sees a failure.
            days = 0;
            break;
        }
        days |= static_cast<uint8_t>(1u << (d - 1));
    }
    if (days == 0) {
        *error = QStringLiteral("нужны дни недели через запятую, от 1 (понедельник) до 7");
        return std::nullopt;
    }
    return days;
}

// The reverse of parseScheduleDays, in ascending order: 0x70 gives "5,6,7". The top bit stands for
// no day and is ignored.
QString daysText(uint8_t days) {
    QStringList list;
    for (int d = 1; d <= 7; ++d) {
        if ((days >> (d - 1)) & 1u) {
            list << QString::number(d);
        }
    }
    return list.join(u',');
}

std::optional<Schedule> decodeSchedule(const QByteArray& bytes, const QString& folder,
                                       QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
                     ? QStringLiteral("не JSON (%1, позиция %2)")
                           .arg(jsonErrorText(parseError))
                           .arg(parseError.offset)
                     : QStringLiteral("нужен объект JSON");
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    Schedule schedule;
    schedule.folder = folder;
    const QJsonValue device = root.value(QStringLiteral("device"));
    if (!device.isUndefined() && !device.isObject()) {
        *error = QStringLiteral("устройство: нужен объект JSON");
        return std::nullopt;
    }
    if (const std::optional<QString> problem =
            readScheduleDevice(device.toObject(), schedule.device)) {
        *error = *problem;
        return std::nullopt;
    }
    const QJsonValue entries = root.value(QStringLiteral("entries"));
    if (!entries.isArray()) {
        *error = QStringLiteral("поле «entries»: нужен список записей");
        return std::nullopt;
    }
    const QJsonArray list = entries.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        ScheduleEntry entry;
        if (const std::optional<QString> problem =
                readEntry(list.at(i), static_cast<int>(i + 1), entry)) {
            *error = *problem;
            return std::nullopt;
        }
        schedule.entries.push_back(std::move(entry));
    }
    if (const QJsonValue place = root.value(QStringLiteral("place")); !place.isUndefined()) {
        const QJsonValue lat = place.toObject().value(QStringLiteral("lat"));
        const QJsonValue lon = place.toObject().value(QStringLiteral("lon"));
        if (!lat.isDouble() || !lon.isDouble() || std::abs(lat.toDouble()) > 90 ||
            std::abs(lon.toDouble()) > 180) {
            *error = QStringLiteral("поле «place»: нужно {\"lat\": широта от -90 до 90, "
                                    "\"lon\": долгота от -180 до 180}, например {\"lat\": "
                                    "55.75, \"lon\": 37.62}");
            return std::nullopt;
        }
        schedule.place = GeoPlace{lat.toDouble(), lon.toDouble()};
    }
    for (size_t i = 0; i < schedule.entries.size(); ++i) {
        const ScheduleEntry& e = schedule.entries[i];
        if (e.followsSun() && !schedule.place) {
            *error = QStringLiteral("запись %1, поле «%2»: время по солнцу нельзя счесть без "
                                    "места: нужно \"place\": {\"lat\": …, \"lon\": …} "
                                    "в начале файла")
                         .arg(i + 1)
                         .arg(e.fromSun ? QStringLiteral("from") : QStringLiteral("to"));
            return std::nullopt;
        }
    }
    schedule.extra =
        withoutKeys(root, std::array{QStringLiteral("device"), QStringLiteral("entries"),
                                     QStringLiteral("place")});
    return schedule;
}

QJsonObject encodeScheduleEntry(const ScheduleEntry& e) {
    QJsonObject entry = e.extra;
    if (e.isList()) {
        entry.insert(QStringLiteral("shows"), QJsonArray::fromStringList(e.shows));
        entry.insert(QStringLiteral("order"),
                     e.shuffle ? QStringLiteral("shuffle") : QStringLiteral("sequence"));
        if (!e.intro.isEmpty()) {
            entry.insert(QStringLiteral("intro"), e.intro);
        }
        entry.insert(QStringLiteral("pauseS"), e.pauseS);
    } else {
        entry.insert(QStringLiteral("project"), e.project);
    }
    QJsonArray days;
    for (int day = 1; day <= 7; ++day) {
        if (e.playsOn(day)) {
            days.append(day);
        }
    }
    entry.insert(QStringLiteral("days"), days);
    entry.insert(QStringLiteral("from"), momentText(e.fromMoment()));
    entry.insert(QStringLiteral("to"), momentText(e.toMoment()));
    entry.insert(QStringLiteral("repeat"),
                 e.passes > 1 ? QJsonValue(e.passes) : QJsonValue(repeatText(e.passes)));
    entry.insert(QStringLiteral("atEnd"), atEndText(e.atEnd));
    // Written only when set, so that a schedule without a season reads as it always did.
    if (e.firstDay.isValid() || e.lastDay.isValid()) {
        QJsonObject season;
        if (e.firstDay.isValid()) {
            season.insert(QStringLiteral("from"), e.firstDay.toString(DayForm));
        }
        if (e.lastDay.isValid()) {
            season.insert(QStringLiteral("to"), e.lastDay.toString(DayForm));
        }
        entry.insert(QStringLiteral("dates"), season);
    }
    if (!e.except.empty()) {
        entry.insert(QStringLiteral("except"), dayArray(e.except));
    }
    if (!e.only.empty()) {
        entry.insert(QStringLiteral("only"), dayArray(e.only));
    }
    return entry;
}

QByteArray encodeSchedule(const Schedule& schedule) {
    const ScheduleDevice& d = schedule.device;
    QJsonObject device = d.extra;
    device.insert(QStringLiteral("kind"), QLatin1String(outputDevices()[d.device].name));
    device.insert(QStringLiteral("host"), d.host);
    device.insert(QStringLiteral("universe"), d.universe);
    device.insert(QStringLiteral("address"), d.address);
    device.insert(QStringLiteral("priority"), d.priority);
    device.insert(QStringLiteral("lptBase"),
                  d.lptBase == 0x278 ? QStringLiteral("278") : QStringLiteral("378"));
    device.insert(QStringLiteral("com"), d.com);
    device.insert(QStringLiteral("intervalMs"), d.intervalMs);
    device.insert(QStringLiteral("music"), d.music);
    QJsonArray entries;
    for (const ScheduleEntry& e : schedule.entries) {
        entries.append(encodeScheduleEntry(e));
    }
    QJsonObject root = schedule.extra;
    if (schedule.place) {
        root.insert(QStringLiteral("place"),
                    QJsonObject{{QStringLiteral("lat"), schedule.place->lat},
                                {QStringLiteral("lon"), schedule.place->lon}});
    }
    root.insert(QStringLiteral("device"), device);
    root.insert(QStringLiteral("entries"), entries);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Schedule> loadScheduleFile(const QString& path, QString* error) {
    // Made absolute at load time, so that relative project paths do not depend on the working
    // directory later on.
    const QString folder = QFileInfo(path).absolutePath();
    return readFileAs(
        path, LargestFile, QStringLiteral("расписания"),
        [&](const QByteArray& bytes, QString* e) { return decodeSchedule(bytes, folder, e); },
        error);
}

bool saveScheduleFile(const QString& path, const Schedule& schedule, QString* error) {
    // Creates the folder for a first save. The result of mkpath is not looked at; the save alone
    // decides what is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return saveAtomically(path, encodeSchedule(schedule), error);
}

QString defaultSchedulePath() {
    // The generic location carries no application name, so the program's own folder is added here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Lumivor/schedule.json");
}
