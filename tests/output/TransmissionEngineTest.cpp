#include "TransmissionEngine.h"
#include "DeviceSinks.h"
#include "EnvVar.h"
#include "OutputThread.h"
#include "Pty.h"
#include "RecordingPortIo.h"
#include "RecordingSink.h"
#include "RunOpening.h"
#include "SerialLine.h"
#include "TrackFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
using Kind = TransmissionEngine::Tick::Kind;

// The writes of an all-dark 16-channel frame, made by the start and the stop steps alike, also for
// the 8-channel device. b is the data register and b + 2 the control register.
Writes resetAt(uint16_t b) {
    return {{b, 0}, {b + 2, 2}, {b, 0}, {b + 2, 1}, {b + 2, 3}};
}
// Takes the left side by value, so expected sequences can be chained without changing the named
// parts.
Writes operator+(Writes a, const Writes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST(FrameEncoding, LptAndSerialBytesOfAFrame) {
    FrameValues v{};
    v[0] = 3;
    v[1] = 12;
    v[8] = 15;
    v[15] = 14;
    // Ten bytes: two zero bytes, then two channels to a byte, the odd one in the low nibble.
    // Levels 3 and 12 make c3, channel 9 at 15 makes 0f, channel 16 at 14 makes e0.
    EXPECT_EQ(QByteArrayView(serialFrame(v)).toByteArray().toHex(),
              QByteArray("0000c30000000f0000e0"));
    // On LPT a channel is a single bit, and levels 3, 12 and 14 leave it off; 15 sets it. So the
    // low byte is 0 and channel 9 becomes bit 0 of the high byte. Both bytes go through data
    // register 0, told apart by the control writes at offset 2.
    EXPECT_EQ(lpt16Sequence(v), (RegisterWrites{{0, 0}, {2, 2}, {0, 0x01}, {2, 1}, {2, 3}}));
    FrameValues all{};
    all.fill(15);
    // Eight channels need one data write and no control writes.
    EXPECT_EQ(lpt8Sequence(all), (RegisterWrites{{0, 0xFF}}));
    EXPECT_EQ(QByteArrayView(serialFrame(all)).toByteArray().toHex(),
              QByteArray("0000ffffffffffffffff"));
}

class Transmission : public ::testing::Test {
protected:
    // Two effects of 3 and 2 frames; channel 1 of each frame is 15 on every odd track frame, so
    // the LPT low byte tells the frames apart; channel 9 is on in the second effect only.
    void SetUp() override {
        // Channel 2 carries the frame number within this effect, 1 to 3, and stays 0 in the second
        // one, so a test can tell where in the track a frame came from.
        t.addToTrack(t.effect(QStringLiteral("a.eff"), 3,
                              [](int c, int f) { return c == 1 && f % 2 ? 15
                                                        : c == 2        ? f
                                                                        : 0; }),
                     3);
        // Frames count from 1 within each effect: f == 2 here is track frame 5, which keeps
        // channel 1 at 15 on frames 1, 3 and 5.
        t.addToTrack(t.effect(QStringLiteral("b.eff"), 2,
                              [](int c, int f) { return c == 9 || (c == 1 && f == 2) ? 15 : 0; }),
                     2);
    }
    TrackFixture t;
    RecordingPortIo port;
};

TEST_F(Transmission, TwoPassesOfThreeAndTwoFramesThenTheEleventhTickStops) {
    TransmissionEngine engine(t.state, deviceSink("lpt8", port), {2, false});
    ASSERT_TRUE(engine.open());
    std::vector<int> counter;
    std::vector<int> channel2;
    for (int i = 0; i < 10; ++i) {
        const TransmissionEngine::Tick tick = engine.tick();
        ASSERT_EQ(tick.kind, Kind::Frame) << i;
        // FramesShown starts again at 1 with each pass; it is no running total.
        counter.push_back(tick.FramesShown);
        channel2.push_back(tick.values[1]);
    }
    EXPECT_EQ(counter, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    EXPECT_EQ(channel2, (std::vector<int>{1, 2, 3, 0, 0, 1, 2, 3, 0, 0}));
    // The tenth frame is still reported as a frame. The end shows on the tick after it, which
    // writes nothing.
    EXPECT_EQ(engine.tick().kind, Kind::Finished);
    engine.close();
    // A second close must not repeat the stop steps; the expected writes below hold them once.
    engine.close();
    const Writes pass = {{0x378, 1}, {0x378, 0}, {0x378, 1}, {0x378, 0}, {0x378, 1}};
    EXPECT_EQ(port.writes(), resetAt(0x378) + pass + pass + resetAt(0x378));
}

TEST_F(Transmission, SixteenChannelFramesAtTheOtherBase) {
    t.state.ProjectType = 1; // the 16-channel LPT project the device plays
    TransmissionEngine engine(t.state, deviceSink("lpt16", port, 0x278), {1, false});
    ASSERT_TRUE(engine.open());
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(engine.tick().kind, Kind::Frame);
    }
    // Drops the start steps and the first four frames, leaving the fifth frame alone to compare.
    port.calls.clear();
    engine.tick(); // e2f2: channel 1 and channel 9 on
    EXPECT_EQ(port.writes(), (Writes{{0x278, 1}, {0x27A, 2}, {0x278, 1}, {0x27A, 1}, {0x27A, 3}}));
}

TEST_F(Transmission, EndlessModeKeepsGoingAndCountsEachPassFromOne) {
    // The pass count of 1 is overruled by the endless flag.
    TransmissionEngine engine(t.state, deviceSink("lpt8", port), {1, true});
    ASSERT_TRUE(engine.open());
    int last = 0;
    for (int i = 0; i < 5 * 7; ++i) {
        const TransmissionEngine::Tick tick = engine.tick();
        ASSERT_EQ(tick.kind, Kind::Frame);
        last = tick.FramesShown;
    }
    EXPECT_EQ(last, 5);
    // 35 ticks show seven full passes, yet the count is 6: a pass is counted when the engine moves
    // on from it, not with its last frame.
    EXPECT_EQ(engine.PassCount(), 6);
}

// Every pass plays the part asked for, counted in track frames; channel 2 tells the frames of the
// first effect (1..3), the second effect's are 0.
TEST_F(Transmission, APartOfTheTrackPlaysInEveryPassCountedInTrackFrames) {
    struct Case {
        const char* name;
        TransmissionSettings passes;
        std::vector<int> counter;
        std::vector<int> channel2;
    };
    const std::vector<Case> cases = {
        {"from the second frame on, twice",
         {2, false, 2, 0},
         {2, 3, 4, 5, 2, 3, 4, 5},
         {2, 3, 0, 0, 2, 3, 0, 0}},
        {"frames 3 to 4, three times", {3, false, 3, 4}, {3, 4, 3, 4, 3, 4}, {3, 0, 3, 0, 3, 0}},
        {"the second effect alone", {1, false, 4, 5}, {4, 5}, {0, 0}},
        {"up to a frame past the end", {1, false, 5, 9}, {5}, {0}},
        {"a part of no frames, looped", {1, true, 4, 3}, {}, {}},
        {"a part past the end, looped", {1, true, 6, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        RecordingPortIo quiet;
        TransmissionEngine engine(t.state, deviceSink("lpt8", quiet), c.passes);
        ASSERT_TRUE(engine.open()) << c.name;
        std::vector<int> counter;
        std::vector<int> channel2;
        for (TransmissionEngine::Tick tick = engine.tick(); tick.kind == Kind::Frame;
             tick = engine.tick()) {
            counter.push_back(tick.FramesShown);
            channel2.push_back(tick.values[1]);
        }
        EXPECT_EQ(counter, c.counter) << c.name;
        EXPECT_EQ(channel2, c.channel2) << c.name;
    }

    // Looped, the part comes round again and again.
    TransmissionEngine looped(t.state, deviceSink("lpt8", port), {1, true, 2, 3});
    ASSERT_TRUE(looped.open());
    std::vector<int> counter;
    for (int i = 0; i < 7; ++i) {
        counter.push_back(looped.tick().FramesShown);
    }
    EXPECT_EQ(counter, (std::vector<int>{2, 3, 2, 3, 2, 3, 2}));
}

// Told mid-pass, an endless run plays that pass out; the tick after its last frame sends
// nothing, so the last frame stays up its whole interval before the stop steps.
TEST_F(Transmission, AFinishedPassIsTheLastOfAnEndlessRun) {
    TransmissionEngine engine(t.state, deviceSink("lpt8", port), {1, true});
    ASSERT_TRUE(engine.open());
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(engine.tick().kind, Kind::Frame);
    }
    engine.finishPass();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(engine.tick().kind, Kind::Frame) << i;
    }
    EXPECT_EQ(engine.tick().kind, Kind::Finished);
    EXPECT_EQ(engine.PassCount(), 2);
}

TEST_F(Transmission, TrackOfOnlyEmptyEffectsEndsInsteadOfSpinning) {
    TrackFixture empty;
    empty.addToTrack(empty.effect(QStringLiteral("e.eff"), 0), 0);
    TransmissionEngine engine(empty.state, deviceSink("lpt8", port), {1, true});
    ASSERT_TRUE(engine.open());
    // In endless mode a track without a single frame would otherwise be searched for the next one
    // forever.
    EXPECT_EQ(engine.tick().kind, Kind::Finished);
}

TEST_F(Transmission, UnreadableEffectIsNamedAndTouchesNoDeviceAtStart) {
    TrackFixture broken;
    broken.addToTrack(broken.dir.path(QStringLiteral("gone.eff")), 3);
    TransmissionEngine engine(broken.state, deviceSink("lpt8", port), {1, false});
    // The first effect is read during open(), before any start step, so a failure there leaves the
    // port alone, and so does the close() that follows.
    EXPECT_FALSE(engine.open());
    EXPECT_TRUE(engine.errorText().contains(QStringLiteral("gone.eff")));
    engine.close();
    EXPECT_TRUE(port.writes().empty());

    // Later in the track: the tick fails, and the stop steps still darken the board.
    t.addToTrack(t.dir.path(QStringLiteral("late.eff")), 1);
    TransmissionEngine later(t.state, deviceSink("lpt8", port), {1, false});
    ASSERT_TRUE(later.open());
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(later.tick().kind, Kind::Frame);
    }
    // The five readable frames are all delivered first; the failure comes on the sixth tick, in
    // place of a frame.
    EXPECT_EQ(later.tick().kind, Kind::Failed);
    EXPECT_TRUE(later.errorText().contains(QStringLiteral("late.eff")));
    later.close();
    // Start steps, five single-write frames, stop steps. The broken track before wrote nothing to
    // this shared port.
    EXPECT_EQ(port.writes().size(), 5u + 5u + 5u);
}

TEST_F(Transmission, TheNextEffectIsReadWhenTheFrameBeforeItGoesOut) {
    TransmissionEngine engine(t.state, deviceSink("lpt8", port), {1, false});
    ASSERT_TRUE(engine.open());
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(engine.tick().kind, Kind::Frame);
    }
    // Gone after the last frame of the first effect: its first frame is already in hand.
    ASSERT_TRUE(QFile::remove(t.state.TrackPaths[2]));
    // The path list counts from 1, so the removed file is the second effect. Reading it on this
    // tick, at frame time, would fail.
    EXPECT_EQ(engine.tick().kind, Kind::Frame);
    const TransmissionEngine::Tick second = engine.tick();
    ASSERT_EQ(second.kind, Kind::Frame);
    // Frame 2 of b.eff has channel 1 on, so the whole effect was loaded, not just its first frame.
    EXPECT_EQ(second.values[0], 15);
    EXPECT_EQ(engine.tick().kind, Kind::Finished);
}

TEST_F(Transmission, SerialFramesArriveOnTheLineInOrder) {
    Pty pty;
    ASSERT_FALSE(pty.slavePath().isEmpty());
    // The variable redirects COM3 to the pseudo-terminal. COM4 has none and falls back to the
    // system name, whose number is one lower.
    EnvVar com("LUMIVOR_COM3", pty.slavePath());
    EXPECT_EQ(SerialLine::devicePath(3), pty.slavePath());
    EXPECT_EQ(SerialLine::devicePath(4), QStringLiteral("/dev/ttyS3"));

    TrackFixture c;
    c.state.ProjectType = 3;
    c.addToTrack(c.effect(
                     QStringLiteral("c.eff"), 2,
                     [](int ch, int f) {
                         // Channel 1 changes from 3 to 6 so the two frames differ on the line: c3
                         // in the first, c6 in the second, with channel 2 adding the high nibble.
                         return ch == 1 ? 3 * f : ch == 2 ? 12 : ch == 16 ? 14 : 0;
                     },
                     3),
                 2);
    TransmissionEngine engine(c.state, deviceSink("com", port, 0x378, 3), {1, false});
    ASSERT_TRUE(engine.open()) << engine.errorText().toStdString();
    EXPECT_EQ(pty.read(1, 100), QByteArray()); // nothing is sent on opening
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    // Two frames of ten bytes with nothing between them.
    EXPECT_EQ(pty.read(20).toHex(), QByteArray("0000c3000000000000e0") + "0000c6000000000000e0");
    EXPECT_EQ(engine.tick().kind, Kind::Finished);
    engine.close();
    EXPECT_TRUE(port.writes().empty());
}

TEST_F(Transmission, SerialPortThatCannotOpenIsReportedWithItsErrorNumber) {
    EnvVar com("LUMIVOR_COM2", t.dir.path(QStringLiteral("no-such-tty")));
    TransmissionEngine engine(t.state, deviceSink("com", port, 0x378, 2), {1, false});
    EXPECT_FALSE(engine.open());
    EXPECT_TRUE(engine.errorText().startsWith(QStringLiteral("Ошибка  1 ")))
        << engine.errorText().toStdString();
}

TEST_F(Transmission, UnpluggedControllerStopsTheOutputWithAMessage) {
    Pty pty;
    EnvVar com("LUMIVOR_COM1", pty.slavePath());
    // Endless, so that the run cannot finish by itself and hide the missing failure.
    TransmissionEngine engine(t.state, deviceSink("com", port), {1, true});
    ASSERT_TRUE(engine.open());
    ASSERT_EQ(engine.tick().kind, Kind::Frame);
    pty.closeMaster();
    pty.closeSlave();
    TransmissionEngine::Tick tick = engine.tick();
    // The line may still accept a frame after the other end has gone, so up to three more ticks
    // are allowed before the error must show.
    for (int i = 0; i < 3 && tick.kind == Kind::Frame; ++i) {
        tick = engine.tick();
    }
    EXPECT_EQ(tick.kind, Kind::Failed);
    EXPECT_TRUE(engine.errorText().contains(QStringLiteral("Связь со световым контроллером")));
}

TEST_F(Transmission, OutputThreadSendsEveryFrameThenEndsWithTheStopSteps) {
    auto thread = std::make_unique<OutputThread>(
        std::make_unique<TransmissionEngine>(t.state, deviceSink("lpt8", port),
                                             TransmissionSettings{2, false}),
        1);
    QSignalSpy frames(thread.get(), &OutputThread::frameShown);
    QSignalSpy ended(thread.get(), &OutputThread::outputEnded);
    ASSERT_TRUE(openRun(*thread).opened);
    EXPECT_EQ(port.writes(), resetAt(0x378)); // the start steps are done when opened() is told
    thread->go();
    ASSERT_TRUE(ended.wait(5000));
    thread->stopOutput();
    EXPECT_EQ(ended.first().first().toString(), QString());
    ASSERT_EQ(frames.size(), 10);
    EXPECT_EQ(frames.at(9).at(1).toInt(), 5);
    EXPECT_EQ(port.writes().size(), 5u + 10u + 5u);
    const Writes w = port.writes();
    EXPECT_EQ(Writes(w.end() - 5, w.end()), resetAt(0x378));
}

// The window's thread hears of every frame and pass in order, also when it was too busy to look
// for a while and the frames piled up, and no frame is left untold while the run goes on.
TEST_F(Transmission, TheWindowHearsEveryFrameInOrderWhateverItWasBusyWith) {
    OutputThread thread(std::make_unique<TransmissionEngine>(t.state, deviceSink("lpt8", port),
                                                             TransmissionSettings{1, true}),
                        1);
    QStringList heard;
    QObject::connect(&thread, &OutputThread::frameShown,
                     [&heard](const FrameValues&, int shown) { heard << QString::number(shown); });
    QObject::connect(&thread, &OutputThread::passFinished,
                     [&heard](int passes) { heard << QStringLiteral("pass %1").arg(passes); });
    ASSERT_TRUE(openRun(thread).opened);
    thread.go();
    for (int busyMs = 0; heard.size() < 600 && busyMs < 400; ++busyMs) {
        QThread::msleep(busyMs % 7); // 0 to 6 frames pile up between two looks
        QCoreApplication::processEvents();
    }
    thread.stopOutput();
    ASSERT_GE(heard.size(), 600);
    for (qsizetype i = 0; i < heard.size(); ++i) {
        // Each pass is five frames and its end: 1 2 3 4 5, pass 1, 1 2 ...
        const qsizetype inPass = i % 6;
        const QString expected =
            inPass < 5 ? QString::number(inPass + 1) : QStringLiteral("pass %1").arg(i / 6 + 1);
        ASSERT_EQ(heard[i], expected) << i;
    }
}

TEST_F(Transmission, NewIntervalTakesEffectFromTheNextFrame) {
    // At one frame a second the ten frames would take ten seconds; the change is taken at once.
    OutputThread thread(std::make_unique<TransmissionEngine>(t.state, deviceSink("lpt8", port),
                                                             TransmissionSettings{2, false}),
                        1000);
    QSignalSpy ended(&thread, &OutputThread::outputEnded);
    ASSERT_TRUE(openRun(thread).opened);
    thread.go();
    thread.setInterval(1);
    EXPECT_TRUE(ended.wait(5000));
    thread.stopOutput();
    EXPECT_EQ(port.writes().size(), 5u + 10u + 5u);
}

TEST_F(Transmission, StoppingAWaitingRunDoesTheStopStepsAndSendsNoFrame) {
    OutputThread thread(std::make_unique<TransmissionEngine>(t.state, deviceSink("lpt16", port),
                                                             TransmissionSettings{1, false}),
                        50);
    QSignalSpy ended(&thread, &OutputThread::outputEnded);
    ASSERT_TRUE(openRun(thread).opened);
    thread.stopOutput();
    EXPECT_EQ(port.writes(), resetAt(0x378) + resetAt(0x378));
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(Transmission, SlowFramesAreRepeatedForASinkThatForgetsASilentSource) {
    auto log = std::make_shared<RecordingSink::Log>();
    OutputThread thread(std::make_unique<TransmissionEngine>(t.state, RecordingSink::maker(log, 10),
                                                             TransmissionSettings{1, false}),
                        100);
    QSignalSpy frames(&thread, &OutputThread::frameShown);
    QSignalSpy ended(&thread, &OutputThread::outputEnded);
    ASSERT_TRUE(openRun(thread).opened);
    thread.go();
    ASSERT_TRUE(ended.wait(5000));
    thread.stopOutput();
    EXPECT_EQ(frames.size(), 5); // the copies are no frames of the show
    const std::vector<FrameValues> sent = log->sent();
    std::vector<FrameValues> shown;
    for (const FrameValues& v : sent) {
        if (shown.empty() || shown.back() != v) {
            shown.push_back(v);
        }
    }
    ASSERT_EQ(shown.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[static_cast<size_t>(i)], frames.at(i).at(0).value<FrameValues>()) << i;
    }
    EXPECT_GT(sent.size(), shown.size());
    EXPECT_EQ(log->closes, 1);
}
