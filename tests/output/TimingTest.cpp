#include "DiskLimit.h"
#include "OutputThread.h"
#include "RecordingSink.h"
#include "RunOpening.h"
#include "TempDir.h"
#include "TimingLog.h"
#include "TimingText.h"
#include "TrackFixture.h"
#include "TransmissionEngine.h"

#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;
const FrameSchedule::Time T0{};
} // namespace

TEST(TimingMeter, LateFramesAStallThatReanchorsAndTheDrift) {
    // With a 100 ms interval the deadlines come out as 100, 200, 300, 400 and 500 ms. The fifth
    // frame is taken at 850, so the sixth deadline is 850 + 100 = 950 instead of 600.
    FrameSchedule schedule(100ms, 0ms);
    TimingMeter meter;
    schedule.start(T0);
    meter.start(T0);
    // When each frame is taken and when its write returns.
    const std::pair<FrameSchedule::Duration, FrameSchedule::Duration> frames[] = {
        {100ms, 100500us}, {200ms, 200500us}, {303ms, 303200us}, // 3.2 ms late
        {460ms, 460ms},                                          // 60 ms: over half an interval
        {850ms, 850ms}, // stalled 350 ms: the schedule re-anchors here
        {950ms, 950ms}, // on its new deadline
    };
    for (const auto& [taken, returned] : frames) {
        const FrameSchedule::Time deadline = schedule.takeFrame(T0 + taken);
        // Lateness runs from the deadline to the return of the write, not to the moment the frame
        // was taken: the third frame is 303.2 - 300 = 3.2 ms late.
        meter.frameSent(deadline, T0 + returned, schedule.interval());
    }
    const TimingFigures& f = meter.figures();
    EXPECT_EQ(f.framesSent, 6);
    EXPECT_DOUBLE_EQ(f.elapsedMs, 950);
    EXPECT_DOUBLE_EQ(f.lastLatenessMs, 0);
    // The stalled frame is judged by its old deadline, 850 - 500 = 350; re-anchoring affects the
    // frames after it.
    EXPECT_DOUBLE_EQ(f.worstLatenessMs, 350);
    // Late are the frames at 3.2, 60 and 350 ms. The first two, 0.5 ms behind, fall within the
    // tolerance.
    EXPECT_EQ(f.lateFrames, 3);
    // Very late means more than half an interval, here 50 ms, which leaves the frames at 60 and
    // 350 ms.
    EXPECT_EQ(f.veryLateFrames, 2);
    // Punctual again after the stall, but 350 ms behind where the show should be.
    EXPECT_DOUBLE_EQ(f.driftMs, 350);
}

TEST(TimingRing, RowsComeOutInOrderAndAFullRingCountsWhatItLoses) {
    TimingRing ring(3);
    std::vector<int> out;
    const auto take = [&](const TimingRow& r) { out.push_back(r.frame); };
    for (int round = 0; round < 3; ++round) { // the slots wrap round
        // Two rows a round in three slots: the second round already runs past the end, so a wrong
        // wrap would show up as a lost or swapped frame number.
        ring.push({1, 2 * round + 1});
        ring.push({1, 2 * round + 2});
        ring.drain(take);
    }
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < 5; ++i) {
        // Rows 10, 11 and 12 fill the ring. 13 and 14 find no slot and are dropped and counted, so
        // a full ring keeps its oldest rows.
        ring.push({1, 10 + i});
    }
    out.clear();
    ring.drain(take);
    EXPECT_EQ(out, (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(ring.lost(), 2);
}

TEST(TimingLog, RowsKeepADecimalPointAndEachRunStartsWithTheHeader) {
    // The default locale is shared by the whole test process, so it is remembered here and put
    // back before the comparison.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian)); // a locale with a decimal comma
    TempDir dir;
    const QString path = dir.path(QStringLiteral("timing.csv"));
    TimingRing ring(8);
    // Pass 2, frame 7, deadline 700 ms, sent at 700.4124 ms. The log derives the lateness, 0.4124,
    // and rounds times to three decimals.
    TimingRow r{2, 7, 700, 700.4124, {}};
    r.levels[0] = 15;
    r.levels[15] = 3;
    for (int run = 0; run < 2; ++run) {
        // Each run opens the same path with a new log, so the second must append below the first
        // and write its own header.
        TimingLog log(path);
        QString error;
        ASSERT_TRUE(log.open(&error)) << error.toStdString();
        ring.push(r);
        ASSERT_TRUE(log.write(ring, &error));
    }
    QLocale::setDefault(before);
    const QByteArray row = "2,7,700.000,700.412,0.412,15,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3\n";
    EXPECT_EQ(TempDir::read(path).toStdString(),
              (TimingLog::header() + row + TimingLog::header() + row).toStdString());
    EXPECT_TRUE(TimingLog::header().startsWith("pass,frame,deadline_ms,sent_ms,lateness_ms,ch1,"));

    TimingLog refused(dir.write(QStringLiteral("file"), "x") + QStringLiteral("/timing.csv"));
    QString error;
    EXPECT_FALSE(refused.open(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Журнал времени"))) << error.toStdString();
}

// CI runs as root: a missing folder is a path below a regular file, a full disk a lowered file
// size limit.
TEST(TimingLog, ALogThatCannotBeWrittenSaysWhyInTheProgramsWords) {
    TempDir dir;
    TimingLog noFolder(dir.write(QStringLiteral("file"), "x") + QStringLiteral("/timing.csv"));
    QString error;
    EXPECT_FALSE(noFolder.open(&error));
    EXPECT_TRUE(error.endsWith(QStringLiteral(": папки нет"))) << error.toStdString();

    TimingLog full(dir.path(QStringLiteral("timing.csv")));
    ASSERT_TRUE(full.open(&error)) << error.toStdString();
    TimingRing ring(8);
    ring.push({1, 1, 100, 100, {}});
    // The limit applies to the whole file. The header is already in it, which leaves four bytes,
    // too few for the row.
    DiskLimit limit(static_cast<rlim_t>(TimingLog::header().size()) + 4);
    EXPECT_FALSE(full.write(ring, &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral(": на диске нет места"))) << error.toStdString();
}

TEST(TimingLog, AFileThatIsNoTimingLogIsRefusedAndLeftAsItWas) {
    TempDir dir;
    struct Case {
        const char* what;
        QByteArray content;
        bool taken;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"a timing log", TimingLog::header(), true},
        {"another table", "name,age\nАня,7\n", false},
        {"the header cut short", TimingLog::header().left(20), false},
    };
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("log.csv"), c.content);
        TimingLog log(path);
        QString error;
        EXPECT_EQ(log.open(&error), c.taken) << c.what;
        if (c.taken) {
            // The log is still open here, so the header must have reached the file by the time
            // open() returns.
            EXPECT_EQ(TempDir::read(path), c.content + TimingLog::header()) << c.what;
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("не журнал времени"))) << c.what;
            EXPECT_EQ(TempDir::read(path), c.content) << c.what;
        }
    }
}

TEST(TimingLog, RowsMatchWhatTheSinkReceived) {
    TrackFixture t;
    t.addToTrack(t.effect(QStringLiteral("a.eff"), 3, [](int c, int f) { return c == f ? 15 : 0; }),
                 3);
    t.addToTrack(t.effect(QStringLiteral("b.eff"), 2, [](int c, int f) { return (c + f) % 16; }),
                 2);
    auto sink = std::make_shared<RecordingSink::Log>();
    TimingRing ring(64);
    OutputThread thread(std::make_unique<TransmissionEngine>(t.state, RecordingSink::maker(sink),
                                                             TransmissionSettings{2, false}),
                        1);
    thread.setTimingRing(&ring);
    QSignalSpy ended(&thread, &OutputThread::outputEnded);
    ASSERT_TRUE(openRun(thread).opened);
    thread.go();
    ASSERT_TRUE(ended.wait(5000));
    thread.stopOutput();

    std::vector<TimingRow> rows;
    ring.drain([&](const TimingRow& r) { rows.push_back(r); });
    const std::vector<FrameValues> sent = sink->sent();
    ASSERT_EQ(rows.size(), sent.size());
    ASSERT_EQ(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].pass, int(i / 5) + 1) << i;
        EXPECT_EQ(rows[i].frame, int(i % 5) + 1) << i;
        EXPECT_EQ(rows[i].levels, sent[i]) << i;
        EXPECT_GE(rows[i].sentMs, rows[i].deadlineMs) << i;
    }
    EXPECT_EQ(thread.progress().timing.framesSent, 10);
    EXPECT_EQ(thread.progress().pass, 2);
    EXPECT_EQ(thread.progress().framesShown, 5);
}

TEST(TimingText, StatusWaitingAndSummaryInTheProgramsWords) {
    TimingFigures f;
    f.worstLatenessMs = 0.42;
    // 152 frames of 100 ms are 15.2 s, shown as 0:15, and 1248 are 124.8 s, shown as 2:04: seconds
    // are cut, not rounded.
    EXPECT_EQ(timingStatusText(152, 1248, 100, f),
              QStringLiteral("Кадр 152/1248 · 0:15 из 2:04 · опоздания: 0 · худшее 0,4 мс"));
    EXPECT_EQ(waitingText(QTime(21, 30, 0), 12),
              QStringLiteral("Ожидание пуска в 21:30:00, через 0:12"));
    f = {1248, 124812.0, 0.1, 0.4, 0, 0, 0.13};
    EXPECT_EQ(timingSummaryText(f), QStringLiteral("Отправлено кадров: 1248 · время 2:04,8 · "
                                                   "опоздания: 0 · худшее 0,4 мс · дрейф 0,1 мс"));
    // 3723 s is 3600 + 2 * 60 + 3; the hours appear once there are some.
    EXPECT_EQ(showTime(3723000), QStringLiteral("1:02:03"));
}

TEST(TimingLog, TheHeaderNamesTheChannelsAndAnyTimingLogIsAppendedTo) {
    const QByteArray named = TimingLog::header(
        {QStringLiteral("Крыша"), QString(), QStringLiteral("Окно, слева \"1\"")});
    EXPECT_TRUE(named.startsWith(
        QStringLiteral("pass,frame,deadline_ms,sent_ms,lateness_ms,ch1 Крыша,ch2,\"ch3 Окно, "
                       "слева \"\"1\"\"\",ch4,")
            .toUtf8()))
        << named.constData();
    EXPECT_TRUE(named.endsWith(",ch16\n"));
    // A log a run of another project began is still a timing log.
    TempDir dir;
    const QString path = dir.write(QStringLiteral("log.csv"), named);
    TimingLog log(path);
    QString error;
    EXPECT_TRUE(log.open(&error)) << error.toStdString();
    EXPECT_EQ(TempDir::read(path), named + TimingLog::header());
}
