#include "MusicSync.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A player whose position runs on its own clock: it moves only when the test lets time pass, and
// it may take a while to really start after it was told to play, as audio output does.
struct FakePlayer {
    bool ready = true;
    bool playing = false;
    double positionMs = 0;
    double rate = 1.0;
    double startDelayMs = 0; // time from play() until the sound really runs
    double waitingMs = 0;
    int seeks = 0;

    void run(double wallMs) {
        if (!playing) {
            return;
        }
        const double late = std::min(waitingMs, wallMs);
        waitingMs -= late;
        positionMs += (wallMs - late) * rate;
    }
    PlayerReading reading() const { return {ready, playing, std::llround(positionMs)}; }
    void apply(const MusicStep& step) {
        rate = step.rate;
        if (step.seekTo) {
            positionMs = double(*step.seekTo);
            ++seeks;
        }
        if (step.play && !playing) {
            waitingMs = startDelayMs;
        }
        playing = step.play;
        // What a player does with a start due between two frames: it starts then.
        if (step.startInMs) {
            playing = true;
            waitingMs = double(*step.startInMs) + startDelayMs;
        }
    }
};

// Shows frames `first`..`last` of a pass at `intervalMs`, the player following the rule at each
// frame; returns the largest distance from the music's place seen after `settleFrames` frames.
// Each frame comes `lateMs` after its time.
double show(MusicSync& sync, FakePlayer& player, int first, int last, int intervalMs,
            int settleFrames = 0, int lateMs = 0) {
    sync.setInterval(intervalMs);
    double worst = 0;
    for (int frame = first; frame <= last; ++frame) {
        const qint64 track = MusicSync::trackTimeOfFrame(frame);
        if (frame - first >= settleFrames && sync.placeAt(track) >= 0) {
            worst = std::max(worst, std::abs(player.positionMs - double(sync.placeAt(track))));
        }
        player.apply(sync.step(track, player.reading()));
        player.run(intervalMs + lateMs);
    }
    return worst;
}

} // namespace

TEST(MusicSync, MovesTheMusicOnlyWhenItIsMoreThanFortyMillisecondsOut) {
    struct Case {
        const char* what;
        int offsetMs;
        qint64 trackMs;
        PlayerReading player;
        MusicStep expected;
    };
    const Case cases[] = {
        {"in place", 0, 1000, {true, true, 1000}, {true, {}, 1.0, {}}},
        {"40 ms late is left alone", 0, 1000, {true, true, 960}, {true, {}, 1.0, {}}},
        {"41 ms late is moved", 0, 1000, {true, true, 959}, {true, 1000, 1.0, {}}},
        {"40 ms early is left alone", 0, 1000, {true, true, 1040}, {true, {}, 1.0, {}}},
        {"41 ms early is moved", 0, 1000, {true, true, 1041}, {true, 1000, 1.0, {}}},
        {"paused in place starts", 0, 500, {true, false, 500}, {true, {}, 1.0, {}}},
        {"a later start waits at the beginning", 500, 200, {true, false, 0}, {false, {}, 1.0, 300}},
        {"waiting music run ahead goes back", 500, 200, {true, true, 300}, {false, 0, 1.0, 300}},
        {"a later start begins on time", 500, 500, {true, false, 0}, {true, {}, 1.0, {}}},
        {"an earlier start begins inside", -300, 0, {true, false, 0}, {true, 300, 1.0, {}}},
        {"music still loading is left alone", 0, 1000, {false, false, 0}, {false, {}, 1.0, {}}},
        {"over after its end", 0, 3000, {true, true, 2990}, {false, {}, 1.0, {}}},
    };
    for (const Case& c : cases) {
        MusicSync sync(c.offsetMs);
        sync.setDuration(3000);
        const MusicStep step = sync.step(c.trackMs, c.player);
        EXPECT_EQ(step.play, c.expected.play) << c.what;
        EXPECT_EQ(step.seekTo, c.expected.seekTo) << c.what;
        EXPECT_EQ(step.startInMs, c.expected.startInMs) << c.what;
    }
}

TEST(MusicSync, RateFollowsTheFrameInterval) {
    MusicSync sync;
    for (const auto& [interval, rate] : {std::pair{100, 1.0}, {50, 2.0}, {200, 0.5}, {1000, 0.1}}) {
        sync.setInterval(interval);
        EXPECT_DOUBLE_EQ(sync.step(0, {true, true, 0}).rate, rate) << interval;
    }
    // A start still to come is counted in real time at that pace.
    sync.setOffset(500);
    sync.setInterval(50);
    EXPECT_EQ(sync.step(200, {true, false, 0}).startInMs, 150);
}

TEST(MusicSync, LateStartingMusicIsPlacedOnceAndThenLeftToPlay) {
    MusicSync sync;
    FakePlayer player;
    player.startDelayMs = 95;
    const double worst = show(sync, player, 1, 300, 100, 3);
    EXPECT_LE(worst, MusicSync::ToleranceMs);
    EXPECT_EQ(player.seeks, 1);
}

TEST(MusicSync, MusicKeepsUpThroughAChangeOfInterval) {
    MusicSync sync;
    FakePlayer player;
    show(sync, player, 1, 50, 100);
    const double worst = show(sync, player, 51, 200, 50);
    EXPECT_LE(worst, MusicSync::ToleranceMs);
    EXPECT_DOUBLE_EQ(player.rate, 2.0);
    EXPECT_EQ(player.seeks, 0);
}

TEST(MusicSync, EveryPassStartsTheMusicAgainWithItsOffset) {
    MusicSync sync(250);
    FakePlayer player;
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        // Until the offset is through the music waits at its beginning.
        show(sync, player, 1, 2, 100);
        EXPECT_EQ(player.positionMs, 0);
        const double worst = show(sync, player, 3, 40, 100);
        EXPECT_TRUE(player.playing);
        EXPECT_LE(worst, MusicSync::ToleranceMs);
        EXPECT_NEAR(player.positionMs, MusicSync::trackTimeOfFrame(41) - 250, 1);
    }
    // Each new pass found the music far ahead and took it back to its beginning.
    EXPECT_EQ(player.seeks, 2);
}

TEST(MusicSync, LampsThatRunLateAreFollowedByTheMusic) {
    // Ticks 3 ms late each: the lamps are the master, so the music is held back to them.
    MusicSync sync;
    FakePlayer player;
    const double worst = show(sync, player, 1, 200, 100, 1, 3);
    EXPECT_LE(worst, MusicSync::ToleranceMs + 3);
    EXPECT_GE(player.seeks, 10);
}
