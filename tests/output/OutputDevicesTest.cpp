#include "OutputDevices.h"
#include "FrameSchedule.h"
#include "MainModule.h"

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;
using Due = FrameSchedule::Due;
const FrameSchedule::Time T0{};

bool plays(const char* device, uint8_t projectType) {
    return outputDevices()[outputDeviceIndex(QLatin1String(device))].accepts(projectType);
}
} // namespace

TEST(OutputDevices, CaptionsAndNamesInTheOrderOfTheDeviceBox) {
    ASSERT_EQ(outputDevices().size(), 5u);
    EXPECT_STREQ(outputDevices()[0].caption, "LPT 8 каналов");
    EXPECT_STREQ(outputDevices()[1].caption, "LPT 16 каналов");
    EXPECT_STREQ(outputDevices()[2].caption, "COM контроллер");
    EXPECT_STREQ(outputDevices()[3].caption, "Сеть: sACN (E1.31)");
    EXPECT_STREQ(outputDevices()[4].caption, "Сеть: Art-Net");
    EXPECT_EQ(outputDeviceIndex(u"lpt8"), 0);
    EXPECT_EQ(outputDeviceIndex(u"com"), 2);
    EXPECT_EQ(outputDeviceIndex(u"lpt"), -1);
    EXPECT_EQ(outputDeviceIndex(u"artnet"), 4);
    EXPECT_EQ(outputDeviceNames(), QStringLiteral("lpt8, lpt16, com, sacn или artnet"));
}

TEST(OutputDevices, OutputsFollowTheType) {
    EXPECT_TRUE(plays("lpt8", 0) && plays("lpt16", 0) && plays("com", 0));
    EXPECT_FALSE(plays("lpt8", 1));
    EXPECT_TRUE(plays("lpt16", 1) && plays("com", 1));
    for (uint8_t code : {2, 3, 200}) {
        EXPECT_FALSE(plays("lpt8", code) || plays("lpt16", code));
        EXPECT_TRUE(plays("com", code));
    }
    for (uint8_t code : {0, 1, 2, 3, 200}) {
        EXPECT_TRUE(plays("sacn", code) && plays("artnet", code));
    }
}

TEST(FrameSchedule, FramesKeepToTheirDeadlinesAndALongStallReanchors) {
    FrameSchedule s(100ms, 0ms);
    s.start(T0);
    EXPECT_EQ(s.next().at, T0 + 100ms);
    // Late by 30 ms: the next frame is still due on its own deadline.
    EXPECT_EQ(s.takeFrame(T0 + 130ms), T0 + 100ms);
    EXPECT_EQ(s.next().at, T0 + 200ms);
    // Late by 90 ms, less than an interval: the schedule stays, the next one is nearly due.
    s.takeFrame(T0 + 290ms);
    EXPECT_EQ(s.next().at, T0 + 300ms);
    // Stalled for more than an interval: the missed time does not come out as a burst.
    s.takeFrame(T0 + 750ms);
    EXPECT_EQ(s.next().at, T0 + 850ms);
    EXPECT_EQ(s.next().what, Due::Frame);
}

TEST(FrameSchedule, NewIntervalCountsFromTheLastFrameTaken) {
    FrameSchedule s(1000ms, 0ms);
    s.start(T0);
    s.takeFrame(T0 + 1000ms);
    s.setInterval(50ms);
    EXPECT_EQ(s.next().at, T0 + 1050ms);
    s.takeFrame(T0 + 1050ms);
    EXPECT_EQ(s.next().at, T0 + 1100ms);
}

TEST(FrameSchedule, SlowFramesAreKeptAliveForDevicesThatForget) {
    FrameSchedule s(1000ms, 800ms);
    s.start(T0);
    // Nothing went out yet, so there is nothing to repeat before the first frame.
    EXPECT_EQ(s.next().what, Due::Frame);
    s.takeFrame(T0 + 1000ms);
    s.sent(T0 + 1001ms);
    EXPECT_EQ(s.next().what, Due::KeepAlive);
    EXPECT_EQ(s.next().at, T0 + 1801ms);
    s.sent(T0 + 1801ms);
    // The next frame comes before another keep-alive would.
    EXPECT_EQ(s.next().what, Due::Frame);
    EXPECT_EQ(s.next().at, T0 + 2000ms);

    // Frames faster than the keep-alive need none.
    FrameSchedule fast(100ms, 800ms);
    fast.start(T0);
    fast.takeFrame(T0 + 100ms);
    fast.sent(T0 + 100ms);
    EXPECT_EQ(fast.next().what, Due::Frame);
    // A device that keeps its last frame needs none at any speed.
    FrameSchedule keeps(1000ms, 0ms);
    keeps.start(T0);
    keeps.takeFrame(T0 + 1000ms);
    keeps.sent(T0 + 1000ms);
    EXPECT_EQ(keeps.next().what, Due::Frame);
}
