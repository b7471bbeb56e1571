#include "BeatCache.h"
#include "MusicText.h"
#include "TempDir.h"
#include "Waveform.h"

#include <gtest/gtest.h>

// The beats and bars come back for the same file, not for one written anew.
TEST(BeatCache, AFileWrittenAnewIsNotTheFileItHadBeatsFor) {
    TempDir dir;
    const QString song = dir.write(QStringLiteral("song.wav"), "RIFF1234");
    QString error;
    EXPECT_FALSE(cachedBeats(song));
    const FoundBeats found{{0, 480, 960, 1440}, {0, 1440}};
    ASSERT_TRUE(storeBeats(song, found, &error));
    EXPECT_EQ(cachedBeats(song), found);
    dir.write(QStringLiteral("song.wav"), "RIFF12345");
    EXPECT_FALSE(cachedBeats(song));
    EXPECT_FALSE(storeBeats(dir.path(QStringLiteral("none.wav")), {{1}, {}}, &error));
    EXPECT_FALSE(cachedBeats(dir.path(QStringLiteral("none.wav"))));
}

TEST(Waveform, PeakOverATrackSpanFollowsTheOffset) {
    const Waveform w{{0.1f, 0.5f, 0.2f, 0.9f}, 400};
    struct Case {
        double from, to;
        int offset;
        float peak;
    };
    // Four peaks over 400 ms cover 100 ms each, and music time is track time minus the offset:
    // 100..200 at offset 100 reads music 0..100 and gives 0.1. Spans wholly outside the music give
    // 0.
    const Case cases[] = {
        {0, 100, 0, 0.1f},     {100, 200, 0, 0.5f},   {0, 400, 0, 0.9f},    {50, 150, 0, 0.5f},
        {0, 100, 100, 0.0f},   {100, 200, 100, 0.1f}, {0, 100, -300, 0.9f}, {400, 900, 0, 0.0f},
        {-500, -100, 0, 0.0f}, {120, 130, 0, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(peakBetween(w, c.from, c.to, c.offset), c.peak)
            << c.from << ".." << c.to << " offset " << c.offset;
    }
}

TEST(MusicText, LengthsAsMinutesAndSeconds) {
    // 192999 ms is cut to 192 whole seconds, not rounded up, hence 3:12.
    EXPECT_EQ(musicLengthText(192999), QStringLiteral("3:12"));
    EXPECT_EQ(musicLengthText(5000), QStringLiteral("0:05"));
    // The track length counts tenths of a second: 1240 is 124 s, or 2:04.
    EXPECT_EQ(musicBesideTrackText(192000, 1240), QStringLiteral("Музыка 3:12, трек 2:04"));
    EXPECT_EQ(musicBesideTrackText(std::nullopt, 0), QStringLiteral("Музыка …, трек 0:00"));
}
