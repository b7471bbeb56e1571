#include "Patterns.h"

#include "CellRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t Marker = 5;

struct Case {
    const char* name;
    uint8_t type;
    PatternParams params;
    std::vector<std::string> rows; // lamp rows in channel order
};

template <typename K> PatternParams of(const K& own, int level = 15, bool up = false) {
    PatternParams p;
    p.kind = patternKindOf<K>;
    p.of<K>() = own;
    p.level = level;
    p.up = up;
    return p;
}

PatternParams chase(int width, int step, int spacing, bool bounce, int level = 15,
                    bool up = false) {
    return of(ChasePattern{width, step, spacing, bounce}, level, up);
}

PatternParams wave(int length, int period, int level = 15) {
    return of(WavePattern{length, period}, level);
}

PatternParams twinkle(int density, int flash, bool up = false) {
    return of(TwinklePattern{density, flash, 1}, 15, up);
}

PatternParams strobe(int on, int off, bool alternate) {
    return of(StrobePattern{on, off, alternate});
}

PatternParams fill(int step, bool clear, bool up = false) {
    return of(FillPattern{step, clear}, 15, up);
}

// The cells of every pattern worked out by hand from its rule. The block starts at channel 3 and
// frame 2 of a larger effect, so that everything around it must stay as it was.
const Case Cases[] = {
    {"one light running down", 3, chase(1, 1, 0, false), {"f000f0", "0f000f", "00f000", "000f00"}},
    {"running up", 3, chase(1, 1, 0, false, 15, true), {"000f", "00f0", "0f00", "f000"}},
    {"two wide, three apart, two frames a step",
     3,
     chase(2, 2, 3, false, 9),
     {"9900", "9999", "0099", "9900"}},
    // Out to the last lamp at the fourth frame and back to the first at the seventh.
    {"there and back", 3, chase(1, 1, 0, true), {"f00000f0", "0f000f0f", "00f0f000", "000f0000"}},
    {"running on on/off lamps lights with 15",
     1,
     chase(2, 2, 3, false, 9),
     {"ff00", "ffff", "00ff", "ff00"}},
    // u = 0 gives 0 and the middle of the period gives the level.
    {"wave over four lamps", 3, wave(0, 4), {"07f7", "707f", "f707", "7f70"}},
    {"wave of two lamps, three frames", 3, wave(2, 3), {"0aa0aa", "f55f55"}},
    {"wave on on/off lamps: its upper half", 0, wave(0, 4), {"00f0", "000f", "f000", "0f00"}},
    // mt19937(1) draws 1791095845, 4282876139, 3093770124, 4005303368, 491263, 550290313,
    // 1298508491, 4290846341, 630311759, 1013994432: 45, 39, 24, 68, 63, 13, 91, 41, 59, 32
    // by the hundred, lamp by lamp within each block of two frames.
    {"twinkle of seed 1", 3, twinkle(40, 2), {"00ff00000", "ff00ff00f"}},
    {"twinkle ignores the direction", 3, twinkle(40, 2, true), {"00ff00000", "ff00ff00f"}},
    {"strobe two on, one off", 3, strobe(2, 1, false), {"ff0ff0"}},
    {"strobe never off", 3, strobe(1, 0, false), {"ffff", "ffff"}},
    {"strobe alternating", 3, strobe(1, 1, true), {"f0f0", "0f0f", "f0f0"}},
    {"strobe alternating, two on, one off", 2, strobe(2, 1, true), {"ff0ff0", "0ff0ff"}},
    // Full at the third frame, dark again from the first lamp on, empty at the sixth.
    {"fill and empty", 3, fill(1, true), {"fff000f", "0fff000", "00fff00"}},
    {"fill and keep, two frames a lamp", 3, fill(2, false), {"fffffff", "00fffff", "0000fff"}},
    {"fill upwards", 1, fill(1, false, true), {"00f", "0ff", "fff"}},
};

TEST(Patterns, EachRuleWritesTheCellsWorkedOutByHandAndNothingElse) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        Effect e(c.type, 20);
        // On/off effects only hold 0 and 15; the marker shows what a pattern must not touch.
        const uint8_t marker = e.IsController() ? Marker : Effect::MaxValue;
        // Covers the stored channels that the type doesn't show as well, so a stray write there is
        // noticed.
        for (int ch = 1; ch <= Effect::Channels; ++ch) {
            for (int f = 1; f <= 20; ++f) {
                e.setValue(ch, f, marker);
            }
        }
        const int lamps = static_cast<int>(c.rows.size());
        const int frames = static_cast<int>(c.rows.front().size());
        const FrameBlock block{3, 3 + lamps - 1, 2, 2 + frames - 1};
        ASSERT_TRUE(patternProblem(c.params, lamps).isEmpty());
        writePattern(e, block, c.params);
        EXPECT_EQ(cellRows(e, block), c.rows);
        for (int ch = 1; ch <= Effect::Channels; ++ch) {
            for (int f = 1; f <= 20; ++f) {
                const bool inside = ch >= block.firstChannel && ch <= block.lastChannel &&
                                    f >= block.firstFrame && f <= block.lastFrame;
                if (!inside) {
                    ASSERT_EQ(e.value(ch, f), marker) << "channel " << ch << ", frame " << f;
                }
            }
        }
    }
}

TEST(Patterns, OnOffEffectsGetOnlyDarkAndFull) {
    for (uint8_t type : {uint8_t(0), uint8_t(1)}) {
        for (int kind = 0; kind < PatternKindCount; ++kind) {
            PatternParams p;
            p.kind = kind;
            p.level = 6;
            p.of<WavePattern>().period = 7;
            p.of<TwinklePattern>().density = 50;
            Effect e(type, 40);
            const FrameBlock block{1, e.ChannelCount(), 1, 40};
            writePattern(e, block, p);
            bool lit = false;
            for (uint8_t v : e.values()) {
                ASSERT_TRUE(v == 0 || v == 15) << "kind " << kind << " wrote " << int(v);
                lit = lit || v == 15;
            }
            EXPECT_TRUE(lit) << "kind " << kind;
        }
    }
}

// Two bounds depend on other values. Spacing starts at the width, so width 3 gives 3 to 64, and a
// bouncing light may be no wider than the lamps, so four lamps give 1 to 4.
TEST(Patterns, ParametersOutOfRangeAreNamedWithTheirRange) {
    const struct {
        PatternParams params;
        int lamps;
        const char* named;
    } cases[] = {
        {chase(0, 1, 0, false), 8, "Ширина: допустимо от 1 до 16"},
        {chase(1, 1001, 0, false), 8, "Шаг: допустимо от 1 до 1000"},
        {chase(3, 1, 2, false), 8, "Промежуток: допустимо от 3 до 64"},
        {chase(3, 1, 65, false), 8, "Промежуток: допустимо от 3 до 64"},
        {chase(5, 1, 0, true), 4, "от 1 до 4"},
        {chase(1, 1, 0, false, 16), 8, "Яркость: допустимо от 1 до 15"},
        {wave(65, 20), 8, "Длина волны: допустимо от 1 до 64"},
        {wave(0, 1), 8, "Период: допустимо от 2 до 1000"},
        {twinkle(0, 2), 8, "Плотность: допустимо от 1 до 100"},
        {twinkle(10, 101), 8, "Вспышка: допустимо от 1 до 100"},
        {strobe(0, 1, false), 8, "Горит: допустимо от 1 до 100"},
        {strobe(1, 101, false), 8, "Не горит: допустимо от 0 до 100"},
        {fill(0, true), 8, "Шаг: допустимо от 1 до 1000"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(patternProblem(c.params, c.lamps).contains(QString::fromUtf8(c.named)))
            << c.named << ": " << patternProblem(c.params, c.lamps).toStdString();
    }
    // A spacing as wide as the light and a light as wide as the lamps are allowed.
    EXPECT_TRUE(patternProblem(chase(3, 1, 3, false), 8).isEmpty());
    EXPECT_TRUE(patternProblem(chase(4, 1, 0, true), 4).isEmpty());
}

} // namespace
