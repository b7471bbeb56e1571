#include "LatestValue.h"
#include "SenderRequests.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
} // namespace

TEST(SenderRequests, ARaisedBitEndsTheWaitAndOthersDoNot) {
    SenderRequests requests;
    // Raised before the wait began: not lost, and the deadline is not waited for.
    requests.raise(SenderRequests::Interval);
    EXPECT_EQ(requests.waitFor(SenderRequests::Stop | SenderRequests::Interval, Clock::now() + 10s),
              uint32_t(SenderRequests::Interval));
    EXPECT_TRUE(requests.take(SenderRequests::Interval));
    EXPECT_FALSE(requests.take(SenderRequests::Interval));

    // A bit nobody waits for leaves the sleep to its deadline, and it never ends before it.
    requests.raise(SenderRequests::Go);
    const Clock::time_point deadline = Clock::now() + 20ms;
    EXPECT_EQ(requests.waitFor(SenderRequests::Stop, deadline), 0u);
    EXPECT_GE(Clock::now(), deadline);

    // Raised by another thread while the sender sleeps without a deadline.
    std::thread window([&] {
        std::this_thread::sleep_for(20ms);
        requests.raise(SenderRequests::Stop);
    });
    EXPECT_EQ(requests.waitFor(SenderRequests::Stop, std::nullopt), uint32_t(SenderRequests::Stop));
    window.join();
}

TEST(LatestValue, TheReaderGetsTheLastValuePublishedAndKeepsItUntilANewerOne) {
    LatestValue<int> value;
    EXPECT_EQ(value.latest(), 0);
    value.publish(1);
    value.publish(2);
    EXPECT_EQ(value.latest(), 2);
    EXPECT_EQ(value.latest(), 2);
    value.publish(3);
    EXPECT_EQ(value.latest(), 3);

    // Across threads: every value read is one that was published, never older than the last read.
    LatestValue<std::array<int, 64>> rows;
    std::thread writer([&] {
        for (int i = 1; i <= 20000; ++i) {
            std::array<int, 64> row;
            row.fill(i);
            rows.publish(row);
        }
    });
    int last = 0;
    while (last < 20000) {
        const std::array<int, 64> row = rows.latest();
        ASSERT_GE(row[0], last);
        ASSERT_EQ(row[0], row[63]) << "a row torn between two values";
        last = row[0];
    }
    writer.join();
}
