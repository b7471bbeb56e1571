#include "ScheduleRunner.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QTimeZone Berlin("Europe/Berlin");

// The parsed value is in the machine's own zone; its date and time are taken out and given the
// Berlin zone, so the tests mean the same moments on any computer.
QDateTime berlin(const char* local) {
    const QDateTime naive = QDateTime::fromString(QString::fromLatin1(local),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return QDateTime(naive.date(), naive.time(), Berlin);
}

// Keeps the wall clock and the monotonic clock apart. advance() moves both together, as passing
// time does, while a test that assigns wall alone plays a clock being set by hand.
class FakeClock : public ScheduleClock {
public:
    QDateTime wall;
    Monotonic::time_point mono{};
    QDateTime wallNow() const override { return wall; }
    Monotonic::time_point monotonicNow() const override { return mono; }
    void advance(qint64 ms) {
        wall = wall.addMSecs(ms);
        mono += std::chrono::milliseconds(ms);
    }
};

// Writes down every call with the wall-clock time it came at; a project named in `missing`
// cannot be opened.
class RecordingStarter : public ShowStarter {
public:
    explicit RecordingStarter(const FakeClock& clock) : m_clock(clock) {}
    QStringList calls;
    QString missing;
    int interval = 0;
    int rigInterval = 300; // a show of several projects keeps its own
    bool prepare(const ShowRequest& r, QString* error) override {
        if (r.project.endsWith(missing) && !missing.isEmpty()) {
            log(QStringLiteral("prepare failed"));
            *error = r.project + QStringLiteral(":\nНе удалось открыть файл проекта");
            return false;
        }
        interval = r.project.endsWith(QLatin1String(".rig")) ? rigInterval : r.device.intervalMs;
        log(QStringLiteral("prepare %1 %2").arg(r.project).arg(r.passes));
        return true;
    }
    int preparedIntervalMs() const override { return interval; }
    void go() override {
        log(QStringLiteral("go"));
        frameAt = m_clock.wall.addMSecs(interval);
    }
    // When the first frame of the run let go goes out: an interval after the go.
    QDateTime frameAt;
    void finishPass() override { log(QStringLiteral("finishPass")); }
    void finishFrame() override { log(QStringLiteral("finishFrame")); }
    void stop() override { log(QStringLiteral("stop")); }

private:
    // The time is written to the millisecond, because the lead before a start is shorter than a
    // second.
    void log(const QString& what) {
        calls << m_clock.wall.toTimeZone(Berlin).toString(QStringLiteral("HH:mm:ss.zzz ")) + what;
    }
    const FakeClock& m_clock;
};

// A schedule of `entries` on a 100 ms device, run on the fake clock from `start`.
class Runner : public ::testing::Test {
protected:
    void make(std::vector<ScheduleEntry> entries, const char* start) {
        Schedule s;
        s.folder = QStringLiteral("/shows");
        s.entries = std::move(entries);
        clock.wall = berlin(start);
        runner.emplace(s, Berlin, clock, starter, [this](const QString& line) { lines << line; });
    }
    // Wakes the runner when it asks to be woken, and tells it of the first frame of each run,
    // until the wall clock reads `until`.
    void runTo(const char* until) {
        const QDateTime end = berlin(until);
        while (clock.wall < end) {
            const auto wake = runner->check();
            const qint64 sleep =
                std::chrono::duration_cast<std::chrono::milliseconds>(wake - clock.mono).count();
            ASSERT_GE(sleep, 1);
            ASSERT_LE(sleep, 1000);
            qint64 step = std::min(sleep, clock.wall.msecsTo(end));
            if (starter.frameAt.isValid()) {
                step = std::min(step, std::max<qint64>(0, clock.wall.msecsTo(starter.frameAt)));
            }
            clock.advance(step);
            if (starter.frameAt.isValid() && clock.wall >= starter.frameAt) {
                starter.frameAt = {};
                runner->firstFrame();
            }
        }
        runner->check();
    }
    static ScheduleEntry entry(const char* project, QTime from, QTime to, int passes,
                               ScheduleAtEnd atEnd) {
        ScheduleEntry e;
        e.project = QString::fromLatin1(project);
        e.from = from;
        e.to = to;
        e.passes = passes;
        e.atEnd = atEnd;
        return e;
    }
    FakeClock clock;
    RecordingStarter starter{clock};
    QStringList lines;
    std::optional<ScheduleRunner> runner;
};

} // namespace

// The project is prepared two seconds ahead, and go comes one device interval of 100 ms before the
// start, at 17:29:59.900, so that the first frame falls on 17:30:00. The log gives 17:30:00 as the
// start. Nobody reports a pass in this test, so the count in the closing line stays 0.
TEST_F(Runner, OpensAheadSendsTheFirstFrameOnTheStartAndStopsOnTheEnd) {
    make({entry("a.prj", QTime(17, 30), QTime(17, 31), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:29:00.000");
    runTo("2026-12-24 17:32:00.000");
    EXPECT_EQ(starter.calls, (QStringList{"17:29:58.000 prepare /shows/a.prj 0", "17:29:59.900 go",
                                          "17:31:00.000 stop"}));
    EXPECT_EQ(lines, (QStringList{"2026-12-24 17:29:00 следующий пуск 2026-12-24 17:30:00",
                                  "2026-12-24 17:30:00 пуск a.prj (LPT 8 каналов)",
                                  "2026-12-24 17:31:00 стоп a.prj: конец окна, проходов 0",
                                  "2026-12-24 17:31:00 следующий пуск 2026-12-25 17:30:00"}));
}

// A show of several projects plays at its own interval: it is let go that long ahead of its
// start, and the show after it the schedule's interval ahead again.
TEST_F(Runner, AShowOfSeveralProjectsIsLetGoItsOwnIntervalAheadOfItsStart) {
    make({entry("a.rig", QTime(17, 30), QTime(18, 0), 0, ScheduleAtEnd::Stop),
          entry("b.prj", QTime(18, 0), QTime(18, 30), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:29:00.000");
    runTo("2026-12-24 18:00:01.000");
    EXPECT_EQ(starter.calls,
              (QStringList{"17:29:58.000 prepare /shows/a.rig 0", "17:29:59.700 go",
                           "17:59:58.000 prepare /shows/b.prj 0", "17:59:59.900 go"}))
        << starter.calls.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral(":\\d\\d пуск "))),
              (QStringList{"2026-12-24 17:30:00 пуск a.rig (устройства частей показа)",
                           "2026-12-24 18:00:00 пуск b.prj (LPT 8 каналов)"}));
}

TEST_F(Runner, AtTheEndThePassUnderWayIsFinishedOrCut) {
    for (const ScheduleAtEnd atEnd : {ScheduleAtEnd::FinishPass, ScheduleAtEnd::Stop}) {
        // The recorder and the log outlive the runner, so the second round would otherwise find
        // the entries of the first.
        starter.calls.clear();
        lines.clear();
        make({entry("a.prj", QTime(17, 30), QTime(17, 31), 0, atEnd)}, "2026-12-24 17:30:30.000");
        runTo("2026-12-24 17:30:50.000");
        runner->passEnded();
        runTo("2026-12-24 17:31:00.000");
        // Twenty seconds past the end, the last call is still the one made at 17:31:00, so the
        // runner neither repeats it nor starts the show again.
        runTo("2026-12-24 17:31:20.000");
        if (atEnd == ScheduleAtEnd::FinishPass) {
            EXPECT_EQ(starter.calls.last(), QStringLiteral("17:31:00.000 finishPass"));
            // With FinishPass the run stays open until it is reported as ended: the pass under way
            // counts as the second, and the closing line carries 17:31:20. With Stop the line is
            // written at 17:31:00 with one pass, without waiting for a report.
            runner->passEnded();
            runner->runEnded({});
            EXPECT_EQ(lines.at(1), "2026-12-24 17:31:20 стоп a.prj: конец окна, проходов 2");
        } else {
            EXPECT_EQ(starter.calls.last(), QStringLiteral("17:31:00.000 stop"));
            EXPECT_EQ(lines.at(1), "2026-12-24 17:31:00 стоп a.prj: конец окна, проходов 1");
        }
        // Started inside its window: the first frame one interval after the start.
        EXPECT_EQ(starter.calls.at(1), QStringLiteral("17:30:30.000 go"));
        EXPECT_EQ(lines.at(0), "2026-12-24 17:30:30 пуск a.prj (LPT 8 каналов)");
    }
}

TEST_F(Runner, AShowThatPlayedOutIsNotStartedAgainInItsWindow) {
    make({entry("a.prj", QTime(17, 30), QTime(18, 0), 2, ScheduleAtEnd::Stop)},
         "2026-12-24 17:30:10.000");
    runTo("2026-12-24 17:30:20.000");
    // Both passes of the entry are reported, then the normal end, long before the window closes at
    // 18:00. Running on to 18:10 shows that no second prepare follows.
    runner->passEnded();
    runner->passEnded();
    runner->runEnded({});
    runTo("2026-12-24 18:10:00.000");
    EXPECT_EQ(starter.calls,
              (QStringList{"17:30:10.000 prepare /shows/a.prj 2", "17:30:10.000 go"}));
    EXPECT_EQ(lines.at(1), "2026-12-24 17:30:20 стоп a.prj: проходы сыграны, проходов 2");
}

// The device opens in the background while the show waits for its window; failing there, it is
// told and tried again a minute later like any other failure.
TEST_F(Runner, ADeviceThatFailsWhileTheShowWaitsForItsWindowIsTriedAgain) {
    make({entry("a.prj", QTime(17, 30), QTime(17, 33), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:29:50.000");
    runTo("2026-12-24 17:29:59.000");
    // The failure falls between prepare at 17:29:58 and the go due at 17:29:59.900, so the first
    // attempt has no go. The second prepare comes 60 s after the failure, at 17:30:59, and go
    // follows at once because the window is already open.
    runner->runEnded(QStringLiteral("Узел не найден"));
    runTo("2026-12-24 17:31:30.000");
    EXPECT_EQ(starter.calls,
              (QStringList{"17:29:58.000 prepare /shows/a.prj 0",
                           "17:30:59.000 prepare /shows/a.prj 0", "17:30:59.000 go"}))
        << starter.calls.join(u'\n').toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("17:29:59 ошибка a.prj: Узел не найден")))
        << lines.join(u'\n').toStdString();
}

// The minute is counted from each failure, not from the start of the window. The project fails at
// 17:29:58 and is tried at 17:30:58; the device fails at 17:31:30 and the next try is at 17:32:30,
// still inside the window that ends at 17:33.
TEST_F(Runner, AMissingProjectOrAFailedDeviceIsTriedAgainAMinuteLaterWhileTheWindowIsOpen) {
    make({entry("gone.prj", QTime(17, 30), QTime(17, 33), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:29:50.000");
    starter.missing = QStringLiteral("gone.prj");
    runTo("2026-12-24 17:30:30.000");
    // The project turns up before the retry is due, yet nothing happens until 17:30:58: the runner
    // waits for its retry time and does not watch the file.
    starter.missing.clear();
    runTo("2026-12-24 17:31:30.000");
    runner->runEnded(QStringLiteral("Устройство не отвечает"));
    runTo("2026-12-24 17:35:00.000");
    EXPECT_EQ(starter.calls,
              (QStringList{"17:29:58.000 prepare failed", "17:30:58.000 prepare /shows/gone.prj 0",
                           "17:30:58.000 go", "17:32:30.000 prepare /shows/gone.prj 0",
                           "17:32:30.000 go", "17:33:00.000 stop"}))
        << starter.calls.join(u'\n').toStdString();
    // The line break in the starter's error has become a space here.
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(
        "17:29:58 ошибка gone.prj: /shows/gone.prj: Не удалось открыть файл проекта")));
    EXPECT_TRUE(
        lines.at(3).endsWith(QStringLiteral("17:31:30 ошибка gone.prj: Устройство не отвечает")));
}

TEST_F(Runner, FollowsTheClockSetForwardIntoAWindowAndBackOutOfIt) {
    make({entry("a.prj", QTime(17, 30), QTime(23, 0), 0, ScheduleAtEnd::FinishPass)},
         "2026-12-24 12:00:00.000");
    runTo("2026-12-24 12:00:05.000");
    // Only the wall clock jumps; the monotonic one stays where it was. The next check() finds
    // itself inside the window and prepares and starts in the same instant, without the usual
    // lead. Going back to 15:00 leaves the window, and the run is cut with stop even though the
    // entry asks for FinishPass.
    clock.wall = berlin("2026-12-24 20:00:00.000");
    runTo("2026-12-24 20:00:05.000");
    clock.wall = berlin("2026-12-24 15:00:00.000");
    runTo("2026-12-24 15:00:05.000");
    // Waking from a sleep past the end stops at once, without waiting for the pass.
    clock.wall = berlin("2026-12-25 17:30:00.000");
    runTo("2026-12-25 17:30:01.000");
    clock.wall = berlin("2026-12-26 01:00:00.000");
    runTo("2026-12-26 01:00:01.000");
    EXPECT_EQ(starter.calls,
              (QStringList{"20:00:00.000 prepare /shows/a.prj 0", "20:00:00.000 go",
                           "15:00:00.000 stop", "17:30:00.000 prepare /shows/a.prj 0",
                           "17:30:00.000 go", "01:00:00.000 stop"}))
        << starter.calls.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("2026-12-24 15:00:00 стоп a.prj: часы переведены назад, проходов 0")));
}

// Both windows are open from 17:30, and the first entry has precedence, so b.prj is due at 18:00.
// It is not prepared ahead at 17:59:58, because a.prj still holds the run, and at 18:00 it has to
// wait for the pass to finish. The end is reported at 18:00:10, and b.prj starts then because its
// window lasts until 19:00.
TEST_F(Runner, ALaterEntryStartsWhenTheFirstHasFinishedItsPassIfItsWindowIsStillOpen) {
    make({entry("a.prj", QTime(17, 0), QTime(18, 0), 0, ScheduleAtEnd::FinishPass),
          entry("b.prj", QTime(17, 30), QTime(19, 0), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 16:59:00.000");
    runTo("2026-12-24 18:00:10.000");
    runner->runEnded({});
    runTo("2026-12-24 18:00:20.000");
    EXPECT_EQ(starter.calls,
              (QStringList{"16:59:58.000 prepare /shows/a.prj 0", "16:59:59.900 go",
                           "18:00:00.000 finishPass", "18:00:10.000 prepare /shows/b.prj 0",
                           "18:00:10.000 go"}))
        << starter.calls.join(u'\n').toStdString();
}

TEST_F(Runner, AnEarlierEntryTakesOverOnItsStartWithoutWaitingForTheLatersPass) {
    make({entry("a.prj", QTime(18, 0), QTime(19, 0), 0, ScheduleAtEnd::Stop),
          entry("b.prj", QTime(17, 0), QTime(20, 0), 0, ScheduleAtEnd::FinishPass)},
         "2026-12-24 17:59:00.000");
    runTo("2026-12-24 18:00:01.000");
    // The next show is opened while the last still plays, and takes over an interval ahead of
    // its start, so that its first frame falls on it.
    EXPECT_EQ(starter.calls,
              (QStringList{"17:59:00.000 prepare /shows/b.prj 0", "17:59:00.000 go",
                           "17:59:58.000 prepare /shows/a.prj 0", "17:59:59.900 go"}))
        << starter.calls.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(1), (QStringList{"2026-12-24 17:59:59 стоп b.prj: конец окна, проходов 0",
                                         "2026-12-24 18:00:00 пуск a.prj (LPT 8 каналов)"}));
}

TEST_F(Runner, AShowPlayedOutLeavesItsWindowToTheNextEntryOpenThen) {
    make({entry("a.prj", QTime(17, 0), QTime(23, 0), 1, ScheduleAtEnd::Stop),
          entry("b.prj", QTime(17, 0), QTime(23, 0), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:10:00.000");
    runTo("2026-12-24 17:20:00.000");
    runner->passEnded();
    runner->runEnded({});
    runTo("2026-12-24 17:20:01.000");
    EXPECT_EQ(starter.calls,
              (QStringList{"17:10:00.000 prepare /shows/a.prj 1", "17:10:00.000 go",
                           "17:20:00.000 prepare /shows/b.prj 0", "17:20:00.000 go"}))
        << starter.calls.join(u'\n').toStdString();
    EXPECT_EQ(lines.last(), "2026-12-24 17:20:00 пуск b.prj (LPT 8 каналов)");
}

TEST_F(Runner, AListPlaysItsIntroThenItsShowsOnceEachWithADarkPauseBetween) {
    ScheduleEntry e = entry("", QTime(17, 0), QTime(23, 0), 2, ScheduleAtEnd::Stop);
    e.shows = {QStringLiteral("a.prj"), QStringLiteral("b.prj")};
    e.intro = QStringLiteral("intro.prj");
    e.pauseS = 5;
    make({e}, "2026-12-24 17:10:00.000");
    for (int show = 0; show < 5; ++show) {
        runTo(QStringLiteral("2026-12-24 17:1%1:00.000").arg(show + 1).toLatin1().constData());
        runner->passEnded();
        runner->runEnded({});
    }
    runTo("2026-12-24 17:20:00.000");
    const QStringList prepared = starter.calls.filter(QStringLiteral("prepare"));
    EXPECT_EQ(
        prepared,
        (QStringList{"17:10:00.000 prepare /shows/intro.prj 1",
                     "17:11:05.000 prepare /shows/a.prj 1", "17:12:05.000 prepare /shows/b.prj 1",
                     "17:13:05.000 prepare /shows/a.prj 1", "17:14:05.000 prepare /shows/b.prj 1"}))
        << starter.calls.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("2026-12-24 17:15:00 стоп b.prj: проходы сыграны, проходов 1")));
}

TEST(ScheduleList, AShuffledListPlaysEachShowOnceAPassAndNeverOneTwiceInARow) {
    ScheduleEntry e;
    e.shows = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    e.shuffle = true;
    QRandomGenerator random(7);
    ScheduleListPlace place = ScheduleListPlace::first(e, random);
    QStringList played{place.written(e)};
    while (place.goOn(e, random) && played.size() < 300) {
        played << place.written(e);
    }
    ASSERT_EQ(played.size(), 300);
    QSet<QString> orders;
    for (qsizetype i = 0; i + 3 <= played.size(); i += 3) {
        QStringList pass = played.mid(i, 3);
        orders.insert(pass.join(u' '));
        pass.sort();
        EXPECT_EQ(pass, e.shows) << i;
    }
    for (qsizetype i = 1; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << i;
    }
    EXPECT_GT(orders.size(), 3);
}

// A device that fails before its first frame goes out never began: no «пуск» for it, however
// often it is tried again.
TEST_F(Runner, AShowIsToldAsBegunOnlyOnceItsFirstFrameHasGoneOut) {
    make({entry("a.prj", QTime(17, 30), QTime(17, 40), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:30:10.000");
    for (const char* at : {"2026-12-24 17:30:10.050", "2026-12-24 17:31:10.050"}) {
        runTo(at);
        runner->runEnded(QStringLiteral("Устройство не отвечает"));
        starter.frameAt = {};
    }
    EXPECT_TRUE(lines.filter(QStringLiteral("пуск")).isEmpty()) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("ошибка a.prj: Устройство не отвечает")).size(), 2);
}

TEST_F(Runner, SkipEndsTheShowWithItsFrameAndTheListGoesOnOrTheWindowStaysDark) {
    ScheduleEntry list = entry("", QTime(17, 0), QTime(23, 0), 0, ScheduleAtEnd::Stop);
    list.shows = {QStringLiteral("a.prj"), QStringLiteral("b.prj")};
    make({list, entry("c.prj", QTime(17, 0), QTime(23, 0), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:10:00.000");
    runTo("2026-12-24 17:10:05.000");
    EXPECT_EQ(runner->status(),
              QStringLiteral("играет: a.prj, проход 1, с 2026-12-24 17:10:00\n"
                             "следующее окно: 2026-12-25 17:00:00 – 2026-12-25 23:00:00 a.prj, "
                             "b.prj (loop, stop)\n"
                             "пауза: нет\n"));
    EXPECT_EQ(runner->skip(), QStringLiteral("пропуск: a.prj\n"));
    EXPECT_EQ(starter.calls.last(), QStringLiteral("17:10:05.000 finishFrame"));
    runner->runEnded({});
    runTo("2026-12-24 17:10:10.000");
    EXPECT_EQ(starter.calls.last(), QStringLiteral("17:10:05.000 go"));
    EXPECT_TRUE(starter.calls.contains(QStringLiteral("17:10:05.000 prepare /shows/b.prj 1")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("2026-12-24 17:10:05 стоп a.prj: пропущен, проходов 0")));

    // One project skipped: its window is over for tonight, and the next entry open plays.
    make({entry("c.prj", QTime(17, 0), QTime(23, 0), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:10:00.000");
    starter.calls.clear();
    runTo("2026-12-24 17:10:05.000");
    runner->skip();
    runner->runEnded({});
    runTo("2026-12-24 17:20:00.000");
    EXPECT_EQ(starter.calls.filter(QStringLiteral("prepare")).size(), 1)
        << starter.calls.join(u'\n').toStdString();
    EXPECT_EQ(runner->skip(), QStringLiteral("пропускать нечего: ничего не играет\n"));
}

TEST_F(Runner, PauseTonightDarkensUntilTheNextDaysWindowAndResumeUndoesIt) {
    make({entry("a.prj", QTime(17, 0), QTime(23, 0), 0, ScheduleAtEnd::FinishPass)},
         "2026-12-24 17:10:00.000");
    runTo("2026-12-24 17:10:05.000");
    EXPECT_EQ(runner->pauseTonight(), QStringLiteral("пауза до 2026-12-25 12:00:00\n"));
    EXPECT_EQ(starter.calls.last(), QStringLiteral("17:10:05.000 stop"));
    EXPECT_TRUE(runner->status().endsWith(QStringLiteral("пауза: до 2026-12-25 12:00:00\n")));
    runTo("2026-12-24 18:00:00.000");
    EXPECT_EQ(starter.calls.last(), QStringLiteral("17:10:05.000 stop"));
    EXPECT_EQ(runner->resume(), QStringLiteral("пауза снята\n"));
    runTo("2026-12-24 18:00:01.000");
    EXPECT_EQ(starter.calls.last(), QStringLiteral("18:00:00.000 go"));

    // Paused after midnight, the night is still the evening's: the next evening plays.
    runner->pauseTonight();
    runTo("2026-12-25 02:00:00.000");
    EXPECT_EQ(runner->pauseTonight(), QStringLiteral("пауза до 2026-12-25 12:00:00\n"));
    runTo("2026-12-25 17:00:01.000");
    EXPECT_EQ(starter.calls.last(), QStringLiteral("16:59:59.900 go"));
    EXPECT_TRUE(runner->status().endsWith(QStringLiteral("пауза: нет\n")));
}

TEST_F(Runner, AScheduleReadAgainLeavesAnUnchangedWindowPlayingAndEndsAChangedOne) {
    const ScheduleEntry a = entry("a.prj", QTime(17, 0), QTime(23, 0), 0, ScheduleAtEnd::Stop);
    make({a}, "2026-12-24 17:10:00.000");
    runTo("2026-12-24 17:10:05.000");
    Schedule same;
    same.folder = QStringLiteral("/shows");
    same.entries = {a};
    runner->replaceSchedule(same);
    runTo("2026-12-24 17:10:10.000");
    EXPECT_EQ(starter.calls.size(), 2) << starter.calls.join(u'\n').toStdString();
    Schedule changed = same;
    changed.entries[0].project = QStringLiteral("b.prj");
    runner->replaceSchedule(changed);
    runTo("2026-12-24 17:10:15.000");
    EXPECT_EQ(starter.calls.mid(2),
              (QStringList{"17:10:10.000 stop", "17:10:10.000 prepare /shows/b.prj 0",
                           "17:10:10.000 go"}))
        << starter.calls.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("2026-12-24 17:10:10 стоп a.prj: расписание перечитано, проходов 0")));
}

TEST_F(Runner, ShutdownDoesTheStopStepsOfTheRunUnderWay) {
    make({entry("a.prj", QTime(17, 0), QTime(18, 0), 0, ScheduleAtEnd::Stop)},
         "2026-12-24 17:10:00.000");
    runTo("2026-12-24 17:10:01.000");
    // The stop call and the closing line must both be there when shutdown() returns, since no
    // check() follows it.
    runner->shutdown();
    EXPECT_EQ(starter.calls.last(), QStringLiteral("17:10:01.000 stop"));
    EXPECT_EQ(lines.last(), "2026-12-24 17:10:01 стоп a.prj: остановлено, проходов 0");
}
