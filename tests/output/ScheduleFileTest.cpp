#include "ScheduleFile.h"
#include "OutputDevices.h"
#include "ScheduleLog.h"
#include "TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The folder is fixed at /shows, so the tests can predict what a relative project path resolves to
// without touching the disk.
std::optional<Schedule> decode(const QByteArray& json, QString* error) {
    return decodeSchedule(json, QStringLiteral("/shows"), error);
}

// Values such as universe 7, priority 150 and interval 50 differ from the defaults 1, 100 and 100,
// so a key the decoder skipped would show up as a wrong value. The keys "comment", "madeBy" and
// "colour" are unknown ones, placed at the root, in the device and in an entry, to follow them
// through a rewrite at all three levels.
const QByteArray Full =
    R"({"device": {"kind": "sacn", "host": "127.0.0.1", "universe": 7, "address": 33,
                   "priority": 150, "lptBase": "278", "com": 3, "intervalMs": 50,
                   "music": false, "madeBy": "hand"},
        "comment": "winter",
        "entries": [{"project": "xmas.prj", "days": [1, 3, 5], "from": "17:30",
                     "to": "01:15:30", "repeat": 3, "atEnd": "stop", "colour": "red"},
                    {"project": "/abs/new.prj", "days": [7], "from": "08:00:00",
                     "to": "09:00", "repeat": "once"}]})";

} // namespace

TEST(ScheduleFile, ReadsEveryFieldAndKeepsWhatItDoesNotKnowWhenWritten) {
    QString error;
    const std::optional<Schedule> s = decode(Full, &error);
    ASSERT_TRUE(s) << error.toStdString();
    // The decoder turns the kind into an index into outputDevices(); comparing the name found
    // there keeps the test independent of the table's order.
    EXPECT_EQ(QLatin1String(outputDevices()[s->device.device].name), QLatin1String("sacn"));
    EXPECT_EQ(s->device.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s->device.universe, 7);
    EXPECT_EQ(s->device.address, 33);
    EXPECT_EQ(s->device.priority, 150);
    // The port base is written in JSON as a string of hex digits without a prefix: "278" is read
    // as 0x278, not as decimal 278.
    EXPECT_EQ(s->device.lptBase, 0x278);
    EXPECT_EQ(s->device.com, 3);
    EXPECT_EQ(s->device.intervalMs, 50);
    EXPECT_FALSE(s->device.music);
    ASSERT_EQ(s->entries.size(), 2u);
    const ScheduleEntry& first = s->entries[0];
    // Day d of the list sets bit d - 1, so [1, 3, 5] gives 1 + 4 + 16 = 0b10101.
    EXPECT_EQ(first.days, 0b10101);
    EXPECT_EQ(first.from, QTime(17, 30));
    EXPECT_EQ(first.to, QTime(1, 15, 30));
    EXPECT_EQ(first.passes, 3);
    EXPECT_EQ(first.atEnd, ScheduleAtEnd::Stop);
    // "once" is stored as the count 1, and the second entry has no "atEnd", so it gets FinishPass.
    EXPECT_EQ(s->entries[1].passes, 1);
    EXPECT_EQ(s->entries[1].atEnd, ScheduleAtEnd::FinishPass);
    // A relative project is joined to the schedule's folder, while an absolute one is left as it
    // is.
    EXPECT_EQ(s->projectPath(first), QStringLiteral("/shows/xmas.prj"));
    EXPECT_EQ(s->projectPath(s->entries[1]), QStringLiteral("/abs/new.prj"));

    const QByteArray written = encodeSchedule(*s);
    // The output is parsed with Qt's own JSON reader instead of decodeSchedule, so unknown keys
    // are looked up in the text itself and a decoder that lost them could not hide it.
    const QJsonObject root = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(root.value(QStringLiteral("comment")).toString(), QStringLiteral("winter"));
    EXPECT_EQ(root.value(QStringLiteral("device"))[QStringLiteral("madeBy")].toString(),
              QStringLiteral("hand"));
    EXPECT_EQ(root.value(QStringLiteral("entries"))[0][QStringLiteral("colour")].toString(),
              QStringLiteral("red"));
    EXPECT_EQ(root.value(QStringLiteral("entries"))[0][QStringLiteral("to")].toString(),
              QStringLiteral("01:15:30"));
    // Encoding the decoded output again must give identical bytes, so loading and saving an
    // unchanged schedule does not alter it.
    const std::optional<Schedule> again = decode(written, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(encodeSchedule(*again), written);
}

// An absent device block is not an error, and neither is equal "from" and "to", which the planner
// treats as a window of a whole day. An absent "repeat" becomes 0 passes, meaning no limit on the
// count within the window.
TEST(ScheduleFile, LeftOutKeysTakeThePlayDefaults) {
    QString error;
    const std::optional<Schedule> s = decode(
        R"({"entries": [{"project": "a.prj", "days": [2], "from": "18:00", "to": "18:00"}]})",
        &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->device.device, 0);
    EXPECT_EQ(s->device.intervalMs, 100);
    EXPECT_EQ(s->device.lptBase, 0x378);
    EXPECT_EQ(s->device.com, 1);
    EXPECT_EQ(s->device.universe, 1);
    EXPECT_EQ(s->device.priority, 100);
    EXPECT_TRUE(s->device.music);
    EXPECT_EQ(s->entries[0].passes, 0);
    EXPECT_EQ(s->entries[0].atEnd, ScheduleAtEnd::FinishPass);
}

TEST(ScheduleFile, ADamagedFileNamesTheEntryAndTheField) {
    const QByteArray entry = R"("project": "a.prj", "days": [1], "from": "17:00", "to": "18:00")";
    const auto withEntry = [&](const QByteArray& change) {
        return R"({"entries": [{)" + entry + R"(}, {)" + entry + ", " + change + "}]}";
    };
    const auto withDevice = [](const QByteArray& device) {
        return R"({"device": {)" + device + R"(}, "entries": []})";
    };
    const struct {
        QByteArray json;
        const char* says;
    } cases[] = {
        {"{", "не JSON"},
        {"[]", "нужен объект JSON"},
        {"{}", "«entries»"},
        {R"({"entries": [{)" + entry + "}, 5]}", "запись 2: нужен объект"},
        {R"({"entries": [{"days": [1], "from": "17:00", "to": "18:00"}]})",
         "запись 1, поле «project»"},
        {withEntry(R"("from": "25:00")"), "запись 2, поле «from»"},
        {withEntry(R"("to": "7:5")"), "запись 2, поле «to»"},
        {withEntry(R"("to": 1800)"), "запись 2, поле «to»"},
        {withEntry(R"("days": [])"), "запись 2, поле «days»"},
        {withEntry(R"("days": [0, 1])"), "запись 2, поле «days»"},
        {withEntry(R"("days": [8])"), "запись 2, поле «days»"},
        {withEntry(R"("days": [1.5])"), "запись 2, поле «days»"},
        {withEntry(R"("days": "1")"), "запись 2, поле «days»"},
        {withEntry(R"("repeat": 0)"), "запись 2, поле «repeat»"},
        {withEntry(R"("dates": {"from": "2027-11-31"})"), "запись 2, поле «dates»: нужно"},
        {withEntry(R"("dates": {})"), "запись 2, поле «dates»: нужно"},
        {withEntry(R"("dates": {"from": "2028-01-06", "to": "2027-11-27"})"),
         "запись 2, поле «dates»: первый день позже последнего"},
        {withEntry(R"("except": ["2027-12-31", "31.12.2027"])"), "запись 2, поле «except»"},
        {withEntry(R"("only": "2027-12-24")"), "запись 2, поле «only»"},
        {withEntry(R"("from": "sunset+0:20")"), "запись 2, поле «from»"},
        {withEntry(R"("to": "sundown")"), "запись 2, поле «to»"},
        {withEntry(R"("from": "sunset-00:20")"), "запись 2, поле «from»: время по солнцу нельзя"},
        {R"({"place": {"lat": 95, "lon": 0}, "entries": []})", "поле «place»"},
        {R"({"place": {"lat": 55.75}, "entries": []})", "поле «place»"},
        {withEntry(R"("shows": ["b.prj"])"), "запись 2, поле «shows»: задан вместе с «project»"},
        {R"({"entries": [{"shows": [], "days": [1], "from": "17:00", "to": "18:00"}]})",
         "запись 1, поле «shows»"},
        {withEntry(R"("order": "shuffle")"), "запись 2, поле «order»: действует только"},
        {R"({"entries": [{"shows": ["a.prj"], "order": "random", "days": [1], "from": "17:00",
                          "to": "18:00"}]})",
         "запись 1, поле «order»"},
        {R"({"entries": [{"shows": ["a.prj"], "pauseS": -1, "days": [1], "from": "17:00",
                          "to": "18:00"}]})",
         "запись 1, поле «pauseS»"},
        {withEntry(R"("repeat": 256)"), "запись 2, поле «repeat»"},
        {withEntry(R"("repeat": "twice")"), "запись 2, поле «repeat»"},
        {withEntry(R"("atEnd": "pause")"), "запись 2, поле «atEnd»"},
        {withDevice(R"("kind": "dmx")"), "устройство, поле «kind»"},
        {withDevice(R"("kind": "sacn", "universe": 0)"), "устройство, поле «universe»"},
        {withDevice(R"("address": 498)"), "устройство, поле «address»"},
        {withDevice(R"("priority": 201)"), "устройство, поле «priority»"},
        {withDevice(R"("intervalMs": 70)"), "устройство, поле «intervalMs»"},
        {withDevice(R"("com": 11)"), "устройство, поле «com»"},
        {withDevice(R"("lptBase": "3bc")"), "устройство, поле «lptBase»"},
        {withDevice(R"("host": "a b")"), "устройство, поле «host»"},
        {withDevice(R"("music": "yes")"), "устройство, поле «music»"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(decode(c.json, &error)) << c.json.constData();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says)))
            << c.json.constData() << " -> " << error.toStdString();
    }
}

// Whether 0 is a valid universe depends on the kind: the damaged-file cases refuse it for sacn,
// while artnet accepts it. For lpt8 it is accepted too, so a file does not become unreadable
// because of a 0 left there when the kind was changed.
TEST(ScheduleFile, ArtNetUniverseZeroIsKeptUnderAnotherDevice) {
    QString error;
    EXPECT_TRUE(decode(R"({"device": {"kind": "lpt8", "universe": 0}, "entries": []})", &error))
        << error.toStdString();
    EXPECT_TRUE(decode(R"({"device": {"kind": "artnet", "universe": 0}, "entries": []})", &error))
        << error.toStdString();
}

TEST(ScheduleFile, SavedFileReadsBackAndAFailedSaveSaysWhy) {
    TempDir dir;
    QString error;
    const std::optional<Schedule> s = decode(Full, &error);
    ASSERT_TRUE(s);
    // The test does not make the folder "new" itself; saving has to succeed without that.
    const QString path = dir.path(QStringLiteral("new/schedule.json"));
    ASSERT_TRUE(saveScheduleFile(path, *s, &error)) << error.toStdString();
    const std::optional<Schedule> back = loadScheduleFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // The folder comes from where the file was loaded, not from the /shows of the schedule that
    // was saved. The encoded forms still match because the folder is not part of the JSON.
    EXPECT_EQ(back->folder, dir.path(QStringLiteral("new")));
    EXPECT_EQ(encodeSchedule(*back), encodeSchedule(*s));

    // "file" is a plain file, so a path that goes through it as if it were a folder cannot be
    // created.
    const QString blocked = dir.write(QStringLiteral("file"), "x") + QStringLiteral("/s.json");
    EXPECT_FALSE(saveScheduleFile(blocked, *s, &error));
    EXPECT_FALSE(error.isEmpty());

    // The project is a number here, so the JSON parses and the failure comes from checking the
    // field. Loading puts the path in front of the decoder's message.
    dir.write(QStringLiteral("bad.json"), R"({"entries": [{"project": 1}]})");
    EXPECT_FALSE(loadScheduleFile(dir.path(QStringLiteral("bad.json")), &error));
    EXPECT_TRUE(error.startsWith(dir.path(QStringLiteral("bad.json")))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("запись 1, поле «project»")));
}

TEST(ScheduleFile, TheSeasonAndItsDaysReadBackAndAreLeftOutWhenNotSet) {
    QString error;
    const std::optional<Schedule> s = decode(
        R"({"entries": [{"project": "a.prj", "days": [5, 6], "from": "17:00", "to": "01:00",
                         "dates": {"from": "2027-11-27", "to": "2028-01-06"},
                         "except": ["2027-12-31"]},
                        {"project": "b.prj", "from": "18:00", "to": "20:00",
                         "only": ["2027-12-24", "2027-12-25"]},
                        {"project": "c.prj", "days": [1], "from": "18:00", "to": "20:00"}]})",
        &error);
    ASSERT_TRUE(s) << error.toStdString();
    const ScheduleEntry& a = s->entries[0];
    EXPECT_EQ(a.firstDay, QDate(2027, 11, 27));
    EXPECT_EQ(a.lastDay, QDate(2028, 1, 6));
    EXPECT_EQ(a.except, std::vector<QDate>{QDate(2027, 12, 31)});
    EXPECT_EQ(s->entries[1].only.size(), 2u);
    const QJsonArray written = QJsonDocument::fromJson(encodeSchedule(*s))
                                   .object()
                                   .value(QStringLiteral("entries"))
                                   .toArray();
    EXPECT_EQ(written[0].toObject().value(QStringLiteral("dates")).toObject(),
              (QJsonObject{{QStringLiteral("from"), QStringLiteral("2027-11-27")},
                           {QStringLiteral("to"), QStringLiteral("2028-01-06")}}));
    for (const char* key : {"dates", "except", "only"}) {
        EXPECT_FALSE(written[2].toObject().contains(QLatin1String(key))) << key;
    }
    EXPECT_EQ(encodeSchedule(*decode(encodeSchedule(*s), &error)), encodeSchedule(*s));
}

TEST(ScheduleFile, AListOfShowsReadsBackInPlaceOfTheProject) {
    QString error;
    const std::optional<Schedule> s = decode(
        R"({"entries": [{"shows": ["a.prj", "b.prj"], "order": "shuffle", "intro": "i.prj",
                         "pauseS": 30, "repeat": 2, "days": [1], "from": "17:00",
                         "to": "18:00"}]})",
        &error);
    ASSERT_TRUE(s) << error.toStdString();
    const ScheduleEntry& e = s->entries[0];
    EXPECT_TRUE(e.project.isEmpty());
    EXPECT_EQ(e.shows, (QStringList{"a.prj", "b.prj"}));
    EXPECT_TRUE(e.shuffle);
    EXPECT_EQ(e.intro, QStringLiteral("i.prj"));
    EXPECT_EQ(e.pauseS, 30);
    EXPECT_EQ(e.passes, 2);
    const QByteArray written = encodeSchedule(*s);
    EXPECT_FALSE(written.contains("\"project\""));
    EXPECT_EQ(encodeSchedule(*decode(written, &error)), written);
}

TEST(ScheduleFile, TimesByTheSunAndThePlaceReadBack) {
    QString error;
    const std::optional<Schedule> s = decode(
        R"({"place": {"lat": 55.75, "lon": 37.62},
            "entries": [{"project": "a.prj", "days": [1], "from": "sunset-01:00",
                         "to": "sunrise+00:20"},
                        {"project": "b.prj", "days": [1], "from": "sunset", "to": "23:00"}]})",
        &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->place, (GeoPlace{55.75, 37.62}));
    EXPECT_EQ(s->entries[0].fromSun, (SunTime{SunEvent::Sunset, -60}));
    EXPECT_EQ(s->entries[0].toSun, (SunTime{SunEvent::Sunrise, 20}));
    EXPECT_EQ(s->entries[1].fromSun, (SunTime{SunEvent::Sunset, 0}));
    EXPECT_FALSE(s->entries[1].toSun);
    const QByteArray written = encodeSchedule(*s);
    EXPECT_TRUE(written.contains("\"sunset-01:00\"")) << written.constData();
    EXPECT_TRUE(written.contains("\"sunrise+00:20\""));
    EXPECT_EQ(encodeSchedule(*decode(written, &error)), written);
}

TEST(ScheduleLog, KeepsTheLastMegabyteOfLinesAndFindsTheLastFailureSinceAMoment) {
    TempDir dir;
    const ScheduleLog log(dir.path(QStringLiteral("state/lumivor/schedule.log")));
    QString error;
    ASSERT_TRUE(log.append(QStringLiteral("2026-12-23 18:00:00 ошибка a.prj: вчера"), &error))
        << error.toStdString();
    ASSERT_TRUE(
        log.append(QStringLiteral("2026-12-24 17:29:58 ошибка b.prj: Узел не найден"), &error));
    ASSERT_TRUE(log.append(QStringLiteral("2026-12-24 17:31:00 пуск b.prj (Сеть: sACN)"), &error));
    const QTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(lastScheduleFailure(log.path(), QDateTime(QDate(2026, 12, 24), QTime(12, 0), berlin),
                                  berlin),
              QStringLiteral("ошибка b.prj: Узел не найден"));
    EXPECT_FALSE(lastScheduleFailure(
        log.path(), QDateTime(QDate(2026, 12, 24), QTime(17, 30), berlin), berlin));

    // A log grown to its limit loses its oldest lines, whole, to the line added.
    QByteArray full;
    for (int k = 0; full.size() < ScheduleLog::Limit; ++k) {
        full +=
            "2026-12-24 17:31:00 стоп b.prj: конец окна, проходов " + QByteArray::number(k) + '\n';
    }
    dir.write(QStringLiteral("state/lumivor/schedule.log"), full);
    ASSERT_TRUE(log.append(QStringLiteral("2026-12-25 17:30:00 последняя"), &error));
    const QByteArray kept = TempDir::read(log.path());
    EXPECT_LE(kept.size(), ScheduleLog::Limit);
    EXPECT_GT(kept.size(), ScheduleLog::Limit - 100);
    EXPECT_TRUE(kept.startsWith("2026-12-24 17:31:00 стоп"));
    EXPECT_TRUE(kept.endsWith("проходов " + QByteArray::number(full.count('\n') - 1) +
                              "\n2026-12-25 17:30:00 последняя\n"));
}
