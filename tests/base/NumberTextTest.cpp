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

// The unit's word takes the form its count asks for; a fraction takes the form of two.
TEST(NumberText, CountsTakeTheRussianFormOfTheirUnit) {
    const struct {
        double count;
        CountUnit unit;
        const char* text;
    } cases[] = {
        {1, CountUnit::Beat, "1 удар"},
        {2, CountUnit::Beat, "2 удара"},
        {5, CountUnit::Beat, "5 ударов"},
        {11, CountUnit::Beat, "11 ударов"},
        {21, CountUnit::Beat, "21 удар"},
        {23.3, CountUnit::Beat, "23,3 удара"},
        {1, CountUnit::Frame, "1 кадр"},
        {2, CountUnit::Frame, "2 кадра"},
        {5, CountUnit::Frame, "5 кадров"},
        {11, CountUnit::Frame, "11 кадров"},
        {21, CountUnit::Frame, "21 кадр"},
        {23.3, CountUnit::Frame, "23,3 кадра"},
        {1, CountUnit::Pass, "1 проход"},
        {2, CountUnit::Pass, "2 прохода"},
        {5, CountUnit::Pass, "5 проходов"},
        {11, CountUnit::Pass, "11 проходов"},
        {21, CountUnit::Pass, "21 проход"},
        {23.3, CountUnit::Pass, "23,3 прохода"},
        {1, CountUnit::Effect, "1 эффект"},
        {2, CountUnit::Effect, "2 эффекта"},
        {5, CountUnit::Effect, "5 эффектов"},
        {11, CountUnit::Effect, "11 эффектов"},
        {21, CountUnit::Effect, "21 эффект"},
        {23.3, CountUnit::Effect, "23,3 эффекта"},
        {0, CountUnit::Frame, "0 кадров"},
        {12, CountUnit::Frame, "12 кадров"},
        {14, CountUnit::Frame, "14 кадров"},
        {22, CountUnit::Frame, "22 кадра"},
        {111, CountUnit::Frame, "111 кадров"},
        {101, CountUnit::Frame, "101 кадр"},
        {32000, CountUnit::Frame, "32000 кадров"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countText(c.count, c.unit), QString::fromUtf8(c.text)) << c.text;
    }
    // A number written with a decimal is a fraction, whatever its value.
    EXPECT_EQ(unitWordAfter(QStringLiteral("7,0"), CountUnit::Beat), QStringLiteral("удара"));
    EXPECT_EQ(unitWordAfter(QStringLiteral("7"), CountUnit::Beat), QStringLiteral("ударов"));
}
