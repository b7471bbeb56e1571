#include "BeatMarks.h"

#include <gtest/gtest.h>

// A cell 50 pixels wide showing 10 frames (1 s) from frame 20 on: track time [2000, 3000) ms, a
// pixel every 20 ms. The marks are music time; the offset moves them by its own amount.
TEST(BeatMarks, MarksFallOnTheColumnsOfTheirMomentWhateverTheOffset) {
    struct Case {
        int offsetMs;
        std::vector<int> beats;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {0, {1999, 2000, 2019, 2020, 2500, 2999, 3000}, {0, 1, 25, 49}},
        {250, {1750, 2250, 2749, 2750}, {0, 25, 49}},
        {-1500, {3500, 4000, 4499, 4500}, {0, 25, 49}},
        {-5000, {100, 200}, {}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(beatColumns(c.beats, c.offsetMs, 20, 10, 50), c.columns) << c.offsetMs;
    }
    EXPECT_EQ(beatColumns({2500}, 0, 20, 10, 0), std::vector<int>{});
    EXPECT_EQ(beatColumns({2500}, 0, 20, 0, 50), std::vector<int>{});
}

TEST(BeatMarks, TheNearestMarkIsNumberedFromTheFirstTheShowReaches) {
    struct Case {
        int offsetMs;
        qint64 trackMs;
        int number;
        int distanceMs;
    };
    // Marks at music 0, 500, 1000, 1500; with the music 600 ms early the first two fall before
    // frame 1 and the mark at music 1000 is the show's first.
    const std::vector<int> beats{0, 500, 1000, 1500};
    const Case cases[] = {
        {0, 0, 1, 0},       {0, 530, 2, 30},    {0, 250, 1, 250},   {0, 260, 2, -240},
        {0, 9000, 4, 7500}, {-600, 0, 1, -400}, {-600, 950, 2, 50}, {300, 0, 1, -300},
    };
    for (const Case& c : cases) {
        const std::optional<NearestBeat> beat = nearestBeat(beats, c.offsetMs, c.trackMs);
        ASSERT_TRUE(beat) << c.offsetMs << ' ' << c.trackMs;
        EXPECT_EQ(beat->number, c.number) << c.offsetMs << ' ' << c.trackMs;
        EXPECT_EQ(beat->distanceMs, c.distanceMs) << c.offsetMs << ' ' << c.trackMs;
    }
    EXPECT_FALSE(nearestBeat(beats, -2000, 0));
    EXPECT_FALSE(nearestBeat({}, 0, 0));
    EXPECT_EQ(beatStartText({12, 30}), QStringLiteral("Начало: удар 12, +30 мс"));
    EXPECT_EQ(beatStartText({3, -40}), QStringLiteral("Начало: удар 3, -40 мс"));
    EXPECT_EQ(beatStartText({1, 0}), QStringLiteral("Начало: удар 1, 0 мс"));
}

TEST(BeatMarks, TheShowsMarksAreItsTimeAndFrameAfterTheOffset) {
    const std::vector<ShowBeat> beats = showBeats({100, 350, 1000}, -200);
    ASSERT_EQ(beats.size(), 2u);
    EXPECT_EQ(beats[0].ms, 150);
    EXPECT_EQ(beats[0].frame, 2);
    EXPECT_EQ(beats[1].ms, 800);
    EXPECT_EQ(beats[1].frame, 9);
    EXPECT_EQ(showBeats({0, 99}, 0)[1].frame, 1);
}

TEST(BeatMarks, LengthsInBeatsAndFrames) {
    struct Case {
        double beats;
        double intervalMs;
        int frames;
    };
    const Case cases[] = {
        {4, 400, 16}, {1, 500, 5}, {3, 428.57, 13}, {1, 250, 3}, {0, 400, 0}, {2.5, 400, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framesForBeats(c.beats, c.intervalMs), c.frames)
            << c.beats << ' ' << c.intervalMs;
    }
    EXPECT_DOUBLE_EQ(beatsForFrames(16, 400), 4.0);
    EXPECT_NEAR(beatsForFrames(13, 428.57), 3.03, 0.01);
    EXPECT_DOUBLE_EQ(beatsForFrames(10, 0), 0.0);
}

// The same 50-pixel cell of frames 20 to 29, 20 ms a pixel: a click two pixels from a mark's
// line still means that mark, the nearer of two, and a pixel's time is its left edge's.
TEST(BeatMarks, AClickNearAMarksLineMeansThatMark) {
    const std::vector<int> beats{2250, 2330, 2900};
    struct Case {
        int offsetMs;
        int x;
        std::optional<int> mark;
    };
    const Case cases[] = {
        {0, 12, 2250},         {0, 14, 2250},
        {0, 15, 2330},         {0, 18, 2330},
        {0, 19, std::nullopt}, {0, 47, 2900},
        {0, 0, std::nullopt},  {-250, 0, 2250},
        {-250, 32, 2900},      {-250, 44, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(beatNearColumn(beats, c.offsetMs, 20, 10, 50, c.x, 2), c.mark)
            << c.offsetMs << ' ' << c.x;
    }
    EXPECT_EQ(trackMsAtColumn(20, 10, 50, 0), 2000);
    EXPECT_EQ(trackMsAtColumn(20, 10, 50, 13), 2260);
    EXPECT_EQ(trackMsAtColumn(20, 10, 30, 1), 2034);
}
