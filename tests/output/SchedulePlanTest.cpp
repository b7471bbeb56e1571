#include "SchedulePlan.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QTimeZone Berlin("Europe/Berlin");

// The passes and the action at the end keep their defaults, since the window tests look at times
// and indexes alone.
ScheduleEntry entry(uint8_t days, QTime from, QTime to) {
    ScheduleEntry e;
    e.project = QStringLiteral("show.prj");
    e.days = days;
    e.from = from;
    e.to = to;
    return e;
}

// "03-28 03:00+2" : the local time and the offset from UTC in hours, which tells the two
// occurrences of an autumn hour apart.
QString stamp(const QDateTime& t) {
    // Berlin is one or two whole hours ahead of UTC, so the integer division loses nothing: 3600 s
    // prints as +1 and 7200 s as +2.
    const QDateTime local = t.toTimeZone(Berlin);
    return local.toString(QStringLiteral("MM-dd HH:mm")) + u'+' +
           QString::number(local.offsetFromUtc() / 3600);
}

// Takes the moment as "yyyy-MM-dd HH:mm" in Berlin time: the first 10 characters are the date, and
// the time starts at index 11, after the space. The order of the lines is the order planWindows
// returns, so the expected lists check sorting as well.
QStringList plan(std::vector<ScheduleEntry> entries, const QString& now, int days) {
    Schedule s;
    s.entries = std::move(entries);
    const QDateTime at = QDateTime(QDate::fromString(now.left(10), Qt::ISODate),
                                   QTime::fromString(now.mid(11), QStringLiteral("HH:mm")), Berlin);
    QStringList lines;
    for (const PlanWindow& w : planWindows(s, Berlin, at, days)) {
        lines << stamp(w.start) + u' ' + stamp(w.end) + QStringLiteral(" #") +
                     QString::number(w.entry);
    }
    return lines;
}

// Bits 0 to 6, Monday to Sunday, are set.
constexpr uint8_t Every = 0x7F;

// One row of the table: the entries in order of precedence, the moment asked, the days to look
// ahead and the lines that plan() must give.
struct Case {
    const char* name;
    std::vector<ScheduleEntry> entries;
    const char* now;
    int days;
    QStringList expected;
};

} // namespace

TEST(SchedulePlan, EachSingleDayPlaysOnItsWeekdayOnly) {
    // 2027-01-04 is a Monday.
    for (int d = 1; d <= 7; ++d) {
        // Bit d - 1 stands for weekday d. For d = 3 the mask is 0b100 and the date is 3 + 3 = 6
        // January, a Wednesday. Looking ahead exactly seven days gives one window per mask; an
        // eighth day would bring the Monday back.
        const QStringList got =
            plan({entry(static_cast<uint8_t>(1u << (d - 1)), QTime(17, 30), QTime(23, 0))},
                 QStringLiteral("2027-01-04 00:00"), 7);
        const QString date = QDate(2027, 1, 3 + d).toString(QStringLiteral("MM-dd"));
        EXPECT_EQ(got, QStringList{date + QStringLiteral(" 17:30+1 ") + date +
                                   QStringLiteral(" 23:00+1 #0")})
            << d;
    }
}

// A window belongs to the day it starts on and is listed if it ends after the moment asked, so at
// 01:00 the one opened the evening before still counts, while at 02:00, its very end, it is gone.
// The span limits starts, not ends: seven days from Monday 19:00 include next Monday's 18:00 to
// 20:00 in full. Where entries overlap, the one earlier in the list wins, and the other keeps what
// is left, even in two pieces: 17:00 to 23:00 around 18:00 to 19:00.
TEST(SchedulePlan, WindowsFollowTheRulesOfDaysMidnightOverlapAndClockChanges) {
    const QTime t0000(0, 0), t0100(1, 0), t0130(1, 30), t0200(2, 0), t0215(2, 15), t0230(2, 30),
        t0245(2, 45), t0300(3, 0), t0330(3, 30), t0400(4, 0), t1700(17, 0), t1800(18, 0),
        t1900(19, 0), t2000(20, 0), t2200(22, 0), t2300(23, 0);
    // On 28 March 2027 the clock jumps from 02:00 to 03:00, and times in between move to 03:00. So
    // 02:15 to 02:45 becomes empty and is dropped, and 01:30 to 03:30 lasts one hour, not two. On
    // 31 October the hour from 02:00 comes twice, first at +2 and then at +1. A time inside it
    // means the first occurrence, so 02:30 is 00:30 UTC, while 03:00 comes after both, which makes
    // 02:00 to 03:00 two hours long.
    const Case cases[] = {
        {"weekdays",
         {entry(0b11111, t1800, t2000)},
         "2027-01-04 19:00",
         7,
         {"01-04 18:00+1 01-04 20:00+1 #0", "01-05 18:00+1 01-05 20:00+1 #0",
          "01-06 18:00+1 01-06 20:00+1 #0", "01-07 18:00+1 01-07 20:00+1 #0",
          "01-08 18:00+1 01-08 20:00+1 #0", "01-11 18:00+1 01-11 20:00+1 #0"}},
        {"weekend",
         {entry(0b1100000, t1800, t2000)},
         "2027-01-04 00:00",
         7,
         {"01-09 18:00+1 01-09 20:00+1 #0", "01-10 18:00+1 01-10 20:00+1 #0"}},
        {"past midnight belongs to the day it starts on",
         {entry(0b10000, t2200, t0200)},
         "2027-01-04 00:00",
         7,
         {"01-08 22:00+1 01-09 02:00+1 #0"}},
        {"past midnight, open at the moment asked",
         {entry(0b10000, t2200, t0200)},
         "2027-01-09 01:00",
         1,
         {"01-08 22:00+1 01-09 02:00+1 #0"}},
        {"ended before the moment asked",
         {entry(0b10000, t2200, t0200)},
         "2027-01-09 02:00",
         1,
         {}},
        {"to equal to from is a whole day",
         {entry(0b1, t1800, t1800)},
         "2027-01-04 00:00",
         2,
         {"01-04 18:00+1 01-05 18:00+1 #0"}},
        {"midnight to midnight",
         {entry(0b1, t0000, t0000)},
         "2027-01-04 00:00",
         1,
         {"01-04 00:00+1 01-05 00:00+1 #0"}},
        {"a later entry inside an earlier one never plays",
         {entry(Every, t1700, t2000), entry(Every, t1800, t1900)},
         "2027-01-04 12:00",
         1,
         {"01-04 17:00+1 01-04 20:00+1 #0"}},
        {"a later entry starts when the earlier one ends",
         {entry(Every, t1700, t2000), entry(Every, t1900, t2200)},
         "2027-01-04 12:00",
         1,
         {"01-04 17:00+1 01-04 20:00+1 #0", "01-04 20:00+1 01-04 22:00+1 #1"}},
        {"an earlier entry takes over and the later one goes on after it",
         {entry(Every, t1800, t1900), entry(Every, t1700, t2300)},
         "2027-01-04 12:00",
         1,
         {"01-04 17:00+1 01-04 18:00+1 #1", "01-04 18:00+1 01-04 19:00+1 #0",
          "01-04 19:00+1 01-04 23:00+1 #1"}},
        {"spring: a start in the skipped hour waits for its end",
         {entry(Every, t0230, t0400)},
         "2027-03-28 00:00",
         1,
         {"03-28 03:00+2 03-28 04:00+2 #0"}},
        {"spring: an end in the skipped hour comes at its end",
         {entry(Every, t0100, t0230)},
         "2027-03-28 00:00",
         1,
         {"03-28 01:00+1 03-28 03:00+2 #0"}},
        {"spring: a window inside the skipped hour is gone",
         {entry(Every, t0215, t0245)},
         "2027-03-28 00:00",
         1,
         {}},
        {"spring: across the change the window is an hour shorter",
         {entry(Every, t0130, t0330)},
         "2027-03-28 00:00",
         1,
         {"03-28 01:30+1 03-28 03:30+2 #0"}},
        {"spring: a night window ends in the skipped hour",
         {entry(0b100000, t2200, t0230)},
         "2027-03-27 12:00",
         1,
         {"03-27 22:00+1 03-28 03:00+2 #0"}},
        {"spring: 02:00 itself is skipped",
         {entry(Every, t0200, t0300)},
         "2027-03-28 00:00",
         1,
         {}},
        {"autumn: a start in the repeated hour is its first occurrence, once",
         {entry(Every, t0230, t0400)},
         "2027-10-31 00:00",
         1,
         {"10-31 02:30+2 10-31 04:00+1 #0"}},
        {"autumn: an end in the repeated hour is its first occurrence",
         {entry(Every, t0100, t0230)},
         "2027-10-31 00:00",
         1,
         {"10-31 01:00+2 10-31 02:30+2 #0"}},
        {"autumn: the repeated hour from its first start to the end of its second",
         {entry(Every, t0200, t0300)},
         "2027-10-31 00:00",
         1,
         {"10-31 02:00+2 10-31 03:00+1 #0"}},
        {"autumn: a night window ends in the first repeated hour",
         {entry(0b100000, t2300, t0215)},
         "2027-10-30 12:00",
         1,
         {"10-30 23:00+2 10-31 02:15+2 #0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan(c.entries, QString::fromLatin1(c.now), c.days), c.expected) << c.name;
    }
}

TEST(SchedulePlan, LinesGiveTheLocalTimesTheProjectAndItsSettings) {
    Schedule s;
    s.entries = {entry(Every, QTime(17, 30), QTime(23, 0))};
    // The line shows the project as it is written in the schedule, not the resolved path, followed
    // by the number of passes and the JSON word for the action at the end.
    s.entries[0].project = QStringLiteral("shows/xmas.prj");
    s.entries[0].passes = 14;
    s.entries[0].atEnd = ScheduleAtEnd::Stop;
    const std::vector<PlanWindow> w =
        planWindows(s, Berlin, QDateTime(QDate(2026, 12, 24), QTime(12, 0), Berlin), 1);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(
        planLine(s, w[0], Berlin),
        QStringLiteral("2026-12-24 17:30:00 – 2026-12-24 23:00:00 shows/xmas.prj (14, stop)"));
}

TEST(SchedulePlan, TheTzVariableNamesTheLocalZone) {
    const QByteArray saved = qgetenv("TZ");
    for (const char* tz :
         {"Europe/Berlin", ":Europe/Berlin", ":/usr/share/zoneinfo/Europe/Berlin"}) {
        qputenv("TZ", tz);
        EXPECT_EQ(localZone().id(), QByteArray("Europe/Berlin")) << tz;
    }
    qputenv("TZ", "Asia/Tokyo");
    QString unknown;
    EXPECT_EQ(localZone(&unknown).id(), QByteArray("Asia/Tokyo"));
    EXPECT_TRUE(unknown.isEmpty());
    qputenv("TZ", "Europe/Berlni");
    EXPECT_EQ(localZone(&unknown), QTimeZone::utc());
    EXPECT_EQ(unknown,
              QStringLiteral("Часовой пояс «Europe/Berlni» неизвестен: время считается по UTC"));
    if (saved.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", saved);
    }
}

TEST(SchedulePlan, AZoneThatIsNotValidPlansNothingAndReturns) {
    Schedule s;
    s.entries = {entry(Every, QTime(17, 30), QTime(23, 0))};
    EXPECT_TRUE(planWindows(s, QTimeZone(), QDateTime::currentDateTimeUtc(), 7).empty());
}

// A later entry cut by an earlier one does not end on its own end, which the runner needs to
// know: a pass is finished on the entry's own end only. An entry played out leaves its window
// to the next entry whose window is open.
TEST(SchedulePlan, WindowsTellACutFromTheirOwnEndAndGiveWayWhenPlayedOut) {
    Schedule s;
    s.entries = {entry(Every, QTime(18, 0), QTime(19, 0)),
                 entry(Every, QTime(17, 0), QTime(20, 0))};
    const QDateTime at(QDate(2027, 1, 4), QTime(16, 0), Berlin);
    std::vector<PlanWindow> w = planWindows(s, Berlin, at, 1);
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[0].entry, 1);
    EXPECT_FALSE(w[0].ownEnd);
    EXPECT_EQ(w[1].entry, 0);
    EXPECT_TRUE(w[1].ownEnd);
    EXPECT_EQ(w[2].entry, 1);
    EXPECT_TRUE(w[2].ownEnd);

    const QDateTime playedOut(QDate(2027, 1, 4), QTime(18, 20), Berlin);
    w = planWindows(s, Berlin, playedOut, 1, {{0, playedOut}});
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w[0],
              (PlanWindow{playedOut, QDateTime(QDate(2027, 1, 4), QTime(20, 0), Berlin), 1, true}));
}

TEST(SchedulePlan, TheSeasonItsExceptionsAndItsOnlyDaysChooseTheDays) {
    // Fridays and Saturdays 22:00 to 01:00 from Friday 2027-12-03 to Saturday 2027-12-18, but
    // not Saturday the 11th: the window of the last day runs past midnight and is still its own.
    ScheduleEntry season = entry(0x30, QTime(22, 0), QTime(1, 0));
    season.firstDay = QDate(2027, 12, 3);
    season.lastDay = QDate(2027, 12, 18);
    season.except = {QDate(2027, 12, 11)};
    EXPECT_EQ(plan({season}, QStringLiteral("2027-11-29 00:00"), 28),
              (QStringList{"12-03 22:00+1 12-04 01:00+1 #0", "12-04 22:00+1 12-05 01:00+1 #0",
                           "12-10 22:00+1 12-11 01:00+1 #0", "12-17 22:00+1 12-18 01:00+1 #0",
                           "12-18 22:00+1 12-19 01:00+1 #0"}));
    // Only on the days listed, whatever the weekdays say.
    ScheduleEntry eve = entry(0x01, QTime(18, 0), QTime(20, 0));
    eve.only = {QDate(2027, 12, 24), QDate(2027, 12, 31)};
    EXPECT_EQ(plan({eve}, QStringLiteral("2027-12-20 00:00"), 14),
              (QStringList{"12-24 18:00+1 12-24 20:00+1 #0", "12-31 18:00+1 12-31 20:00+1 #0"}));
}

// The sun times of the plan are those of the day in the local zone, through the spring change;
// where the sun does not set there is no window and the day is told.
TEST(SchedulePlan, WindowsByTheSunFollowItThroughTheClockChangeAndTheMidnightSun) {
    Schedule s;
    s.place = GeoPlace{52.52, 13.40};
    ScheduleEntry dusk = entry(Every, {}, QTime(23, 0));
    dusk.fromSun = SunTime{SunEvent::Sunset, 20};
    ScheduleEntry night = entry(Every, {}, {});
    night.fromSun = SunTime{SunEvent::Sunset, 0};
    night.toSun = SunTime{SunEvent::Sunrise, -60};
    s.entries = {dusk};
    const QDateTime from(QDate(2027, 3, 25), QTime(12, 0), Berlin);
    const std::vector<PlanWindow> w = planWindows(s, Berlin, from, 6);
    ASSERT_EQ(w.size(), 6u);
    for (const PlanWindow& window : w) {
        const QDate day = window.start.toTimeZone(Berlin).date();
        EXPECT_EQ(window.start, sunTime(day, *s.place, SunEvent::Sunset)->addSecs(20 * 60));
        EXPECT_EQ(window.end, QDateTime(day, QTime(23, 0), Berlin));
    }
    EXPECT_EQ(w[2].start.toTimeZone(Berlin).time().hour(), 18); // the 27th, winter time
    EXPECT_EQ(w[3].start.toTimeZone(Berlin).time().hour(), 19); // the 28th, summer time

    s.entries = {night};
    const std::vector<PlanWindow> n = planWindows(s, Berlin, from, 1);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n[0].end, sunTime(QDate(2027, 3, 26), *s.place, SunEvent::Sunrise)->addSecs(-3600));

    s.place = GeoPlace{69.65, 18.96};
    std::vector<PlanNote> sunless;
    EXPECT_TRUE(
        planWindows(s, Berlin, QDateTime(QDate(2027, 6, 20), QTime(12, 0), Berlin), 2, {}, &sunless)
            .empty());
    ASSERT_EQ(sunless.size(), 2u);
    EXPECT_EQ(sunlessLine(s, sunless[0]),
              QStringLiteral("2027-06-20 окна нет: солнце не заходит (show.prj)"));
}
