/*
 * Pins down how typed text becomes a number, how halves are rounded and how a frame count is shown
 * as time. The cases are tables of literal inputs and results, with no state shared between tests.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, LeadingNumberOfTypedTexts) {
    struct Case {
        const char* text;
        double number;
    } cases[] = {
        {"100", 100},   {"12кадров", 12}, {"", 0},    {"кадры", 0},  {" 20", 20},
        {"25.5", 25.5}, {"-5", -5},       {"-", 0},   {".5", 0.5},   {"1e3", 1000},
        {"1e", 1},      {"3,5", 3},       {"+7x", 7}, {"12 34", 12},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.number) << c.text;
    }
    // The exponent is beyond a double's range; the result must still be huge and not drop to 0.
    EXPECT_GT(leadingNumber(QStringLiteral("1e999")), 32000);
}

TEST(NumberText, RoundingSendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(24.5), 24);
    EXPECT_EQ(roundHalfEven(25.5), 26);
    EXPECT_EQ(roundHalfEven(7.4999), 7);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
}

// Ten frames make a second: 1000 frames are 100 seconds, or 1 minute 40, and 15 frames show as 1
// second.
TEST(NumberText, TimeOfAFrameCountWithItsBlanks) {
    struct Case {
        double frames;
        const char* text;
    } cases[] = {
        {100, " 0мин 10сек"}, {1000, " 1мин 40сек"}, {32000, " 53мин 20сек"},
        {15, " 0мин 1сек"},   {0, " 0мин 0сек"},     {604.9, " 1мин 0сек"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framesTimeText(c.frames), QString::fromUtf8(c.text)) << c.frames;
    }
}

} // namespace
