#include "ScheduleForm.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone Berlin("Europe/Berlin");

// Builds a row that is good apart from the times under test. The fields are filled by position, so
// a member added or moved in ScheduleRowFields shifts the meaning of these values and of the
// literal rows below.
ScheduleRowFields row(const char* from, const char* to) {
    return {QStringLiteral("shows/xmas.prj"),
            QStringLiteral("1,2,3,4,5,6,7"),
            QString::fromLatin1(from),
            QString::fromLatin1(to),
            QStringLiteral("loop"),
            QStringLiteral("finishPass"),
            {}};
}

} // namespace

// Rows are counted from one, and columns are named by their Russian headings rather than by the
// JSON keys.
TEST(ScheduleForm, EachWrongFieldIsNamedByItsColumn) {
    const struct {
        ScheduleRowFields second;
        const char* says;
    } cases[] = {
        {{QString(),
          QStringLiteral("1"),
          QStringLiteral("17:00"),
          QStringLiteral("18:00"),
          QStringLiteral("loop"),
          QStringLiteral("stop"),
          {}},
         "Запись 2, поле «Проект»: не задан файл проекта"},
        {{QStringLiteral("a.prj"),
          QStringLiteral("1,8"),
          QStringLiteral("17:00"),
          QStringLiteral("18:00"),
          QStringLiteral("loop"),
          QStringLiteral("stop"),
          {}},
         "Запись 2, поле «Дни»"},
        {row("17", "18:00"), "Запись 2, поле «С»"},
        {row("17:00", "24:00"), "Запись 2, поле «До»"},
        {{QStringLiteral("a.prj"),
          QStringLiteral("1"),
          QStringLiteral("17:00"),
          QStringLiteral("18:00"),
          QStringLiteral("0"),
          QStringLiteral("stop"),
          {}},
         "Запись 2, поле «Повтор»"},
        {{QStringLiteral("a.prj"),
          QStringLiteral("1"),
          QStringLiteral("17:00"),
          QStringLiteral("18:00"),
          QStringLiteral("3"),
          QStringLiteral("later"),
          {}},
         "Запись 2, поле «В конце»"},
    };
    for (const auto& c : cases) {
        // A good row goes first, so a message that named the wrong row would say 1 instead of 2.
        // The comparison is by prefix, because most cases leave the explanation after the field
        // name open.
        const auto result = scheduleFromFields({}, {}, {row("17:00", "18:00"), c.second});
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.says;
        EXPECT_TRUE(std::get<QString>(result).startsWith(QString::fromUtf8(c.says)))
            << std::get<QString>(result).toStdString();
    }
    // With no rows at all, the error can come from the device alone; it is named by its JSON key,
    // "host".
    ScheduleDevice badHost;
    badHost.host = QStringLiteral("no such host!");
    const auto result = scheduleFromFields({}, badHost, {});
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_TRUE(std::get<QString>(result).startsWith(QStringLiteral("Устройство, поле «host»")));
}

TEST(ScheduleForm, RowsGoBackToTheEntriesTheyCameFrom) {
    Schedule base;
    base.folder = QStringLiteral("/shows");
    base.extra.insert(QStringLiteral("note"), 1);
    ScheduleRowFields r = row("17:30", "01:00:30");
    r.days = QStringLiteral("5, 6");
    r.repeat = QStringLiteral("12");
    r.atEnd = QStringLiteral("stop");
    r.extra.insert(QStringLiteral("colour"), QStringLiteral("red"));
    const auto result = scheduleFromFields(base, {}, {r});
    ASSERT_TRUE(std::holds_alternative<Schedule>(result))
        << std::get<QString>(result).toStdString();
    const Schedule& s = std::get<Schedule>(result);
    EXPECT_EQ(s.folder, base.folder);
    EXPECT_EQ(s.extra, base.extra);
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(s.entries[0].days, 0b110000);
    EXPECT_EQ(s.entries[0].to, QTime(1, 0, 30));
    EXPECT_EQ(s.entries[0].passes, 12);
    const std::vector<ScheduleRowFields> back = scheduleRows(s);
    EXPECT_EQ(back[0].days, QStringLiteral("пт,сб"));
    EXPECT_EQ(back[0].to, QStringLiteral("01:00:30"));
    EXPECT_EQ(back[0].repeat, QStringLiteral("12"));
    EXPECT_EQ(back[0].atEnd, QStringLiteral("остановить"));
    EXPECT_EQ(back[0].extra, r.extra);
}

// A list has no column of its own yet: its row has no project and its keys move with it.
TEST(ScheduleForm, AListEntryGoesThroughItsRowWhole) {
    Schedule base;
    ScheduleEntry list;
    list.shows = {QStringLiteral("a.prj"), QStringLiteral("b.prj")};
    list.intro = QStringLiteral("i.prj");
    list.pauseS = 10;
    base.entries = {list};
    const std::vector<ScheduleRowFields> rows = scheduleRows(base);
    EXPECT_TRUE(rows[0].project.isEmpty());
    const auto result = scheduleFromFields(base, {}, rows);
    ASSERT_TRUE(std::holds_alternative<Schedule>(result))
        << std::get<QString>(result).toStdString();
    const ScheduleEntry& e = std::get<Schedule>(result).entries[0];
    EXPECT_EQ(e.shows, list.shows);
    EXPECT_EQ(e.intro, list.intro);
    EXPECT_EQ(e.pauseS, 10);
}

TEST(ScheduleForm, TheNextShowIsTheFirstWindowToStart) {
    Schedule s;
    const auto result = scheduleFromFields({}, {}, {row("17:30", "23:00")});
    ASSERT_TRUE(std::holds_alternative<Schedule>(result));
    s = std::get<Schedule>(result);
    const struct {
        QDateTime now;
        const char* says;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 25), QTime(12, 0), Berlin),
         "Следующий показ: пт 25.12 17:30 — xmas.prj в папке «shows»"},
        // Under way: the next one is tomorrow's.
        {QDateTime(QDate(2026, 12, 25), QTime(18, 0), Berlin),
         "Следующий показ: сб 26.12 17:30 — xmas.prj в папке «shows»"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextShowText(s, Berlin, c.now), QString::fromUtf8(c.says));
    }
    EXPECT_EQ(nextShowText({}, Berlin, cases[0].now),
              QStringLiteral("Следующий показ: нет в ближайшие дни"));
}

// The table speaks the user's words, and takes the file's as well.
TEST(ScheduleForm, RowsReadTheChoicesInWordsAndTellWhatTheEntryIs) {
    ScheduleRowFields r = row("22:00", "02:00");
    r.days = QStringLiteral("пн,ср,вс");
    r.repeat = QStringLiteral("один раз");
    r.atEnd = QStringLiteral("остановить");
    const auto result = scheduleFromFields({}, {}, {r});
    ASSERT_TRUE(std::holds_alternative<Schedule>(result))
        << std::get<QString>(result).toStdString();
    const Schedule& s = std::get<Schedule>(result);
    EXPECT_EQ(s.entries[0].days, 0b1000101);
    EXPECT_EQ(s.entries[0].passes, 1);
    EXPECT_EQ(s.entries[0].atEnd, ScheduleAtEnd::Stop);
    const std::vector<ScheduleRowFields> back = scheduleRows(s);
    EXPECT_EQ(back[0].repeat, QStringLiteral("один раз"));
    EXPECT_EQ(
        scheduleRows(std::get<Schedule>(scheduleFromFields({}, {}, {row("17:00", "18:00")})))[0]
            .repeat,
        QStringLiteral("всегда"));
    EXPECT_EQ(scheduleRowNote(s, s.entries[0]),
              QStringLiteral("через полночь; нет файла shows/xmas.prj"));
    ScheduleEntry evening = s.entries[0];
    evening.project = QStringLiteral("/");
    evening.to = QTime(23, 0);
    EXPECT_EQ(scheduleRowNote(s, evening), QString());
}
