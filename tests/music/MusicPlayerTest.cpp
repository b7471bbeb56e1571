#include "MusicPlayer.h"
#include "AudioFile.h"
#include "Eventually.h"
#include "SampleSource.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

// The one test that waits in real time: a short tone through the sound card's sink, or, on a
// machine without a sound output, on the player's own silent clock at the real pace.
TEST(MusicPlayer, PlaysARealFileAtThePaceOfTheClock) {
    TempDir dir;
    QList<int16_t> tone(8000 * 3);
    for (qsizetype i = 0; i < tone.size(); ++i) {
        tone[i] = int16_t(6000 * std::sin(2 * M_PI * 330.0 * double(i) / 8000));
    }
    const QString file = dir.write(QStringLiteral("tone.wav"), encodeWav(tone, 8000));
    MusicPlayer player;
    player.setMusic(file, 0);
    QElapsedTimer clock;
    clock.start();
    player.frameShown(1);

    ASSERT_EVENTUALLY(player.position() >= 800, 3000);
    const qint64 position = player.position();
    const qint64 elapsed = clock.elapsed();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_GE(position, 800);
    // A sink that did not keep time would run through the file far ahead of the clock.
    EXPECT_LE(position, elapsed + MusicSync::ToleranceMs);
    EXPECT_TRUE(player.errorText().isEmpty()) << player.errorText().toStdString();

    player.stop();
    EXPECT_FALSE(player.isPlaying());
}

TEST(MusicPlayer, MusicThatCannotBePlayedIsReportedOnceAndTheShowGoesOn) {
    TempDir dir;
    const QString file = dir.write(QStringLiteral("broken.mp3"), "this is no music");
    MusicPlayer player;
    QSignalSpy failed(&player, &MusicPlayer::failed);
    player.setMusic(file, 0);
    player.frameShown(1);
    if (failed.isEmpty()) {
        ASSERT_TRUE(failed.wait(5000));
    }
    EXPECT_EQ(failed.size(), 1);
    EXPECT_TRUE(player.errorText().contains(file));
    EXPECT_TRUE(player.errorText().contains(QStringLiteral("без музыки")));
    EXPECT_FALSE(player.hasMusic());
    player.frameShown(2);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(failed.size(), 1);
}

// Music changed while the last one is still being decoded: only the newest is played, and a
// player that goes while it decodes takes its worker with it.
TEST(MusicPlayer, OnlyTheNewestMusicIsPlayedAndAGoingPlayerWaitsForNothing) {
    TempDir dir;
    const QString longer =
        dir.write(QStringLiteral("long.wav"), encodeWav(QList<int16_t>(44100 * 30, 900), 44100));
    const QString shorter =
        dir.write(QStringLiteral("short.wav"), encodeWav(QList<int16_t>(8000 * 2, 900), 8000));
    {
        MusicPlayer player;
        player.setMusic(longer, 0);
        player.frameShown(1);
    }
    MusicPlayer player;
    QSignalSpy failed(&player, &MusicPlayer::failed);
    for (int k = 0; k < 20; ++k) {
        player.setMusic(k % 2 ? shorter : longer, 0);
        player.frameShown(1);
    }
    player.setMusic(dir.path(QStringLiteral("gone.wav")), 0);
    player.frameShown(1);
    player.setMusic(shorter, 0);
    player.frameShown(1);
    ASSERT_EVENTUALLY(player.isPlaying(), 5000);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(player.hasMusic());
}

// The samples as the sink takes them: 16 bits, from a place, at a rate, between two samples on a
// straight line.
TEST(SampleSource, HandsOverTheSamplesFromAPlaceAtARate) {
    auto audio = std::make_shared<DecodedAudio>();
    audio->sampleRate = 1000;
    audio->channels = 1;
    for (int k = 0; k < 10; ++k) {
        audio->samples.push_back(float(k) / 10);
    }
    struct Case {
        qint64 fromMs;
        double rate;
        std::vector<int16_t> expected;
    };
    const auto v = [](double x) { return int16_t(std::lround(x * 32767)); };
    const Case cases[] = {
        {0, 1.0, {v(0), v(0.1), v(0.2), v(0.3)}},
        {7, 2.0, {v(0.7), v(0.9)}},
        {2, 0.5, {v(0.2), v(0.25), v(0.3), v(0.35)}},
        {10, 1.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromMs);
        SampleSource source(audio);
        source.place(c.fromMs, c.rate);
        std::vector<int16_t> out(4, -1);
        const qint64 got = source.read(reinterpret_cast<char*>(out.data()), 8);
        out.resize(size_t(got / 2));
        EXPECT_EQ(out, c.expected);
    }
}

// Which moment of the music the sink is playing, from the count of frames it has played, across
// a change of place and rate made while it still held frames of the old place.
TEST(SampleSource, TellsWhereAPlayedFrameCameFrom) {
    auto audio = std::make_shared<DecodedAudio>();
    audio->sampleRate = 1000;
    audio->channels = 1;
    audio->samples.assign(20, 0.0f);
    SampleSource source(audio);
    source.restart(3, 1.0);
    std::vector<int16_t> out(4);
    ASSERT_EQ(source.read(reinterpret_cast<char*>(out.data()), 8), 8);
    source.place(12, 2.0);
    ASSERT_EQ(source.read(reinterpret_cast<char*>(out.data()), 8), 8);
    EXPECT_EQ(source.handedOver(), 8);
    const std::pair<qint64, qint64> playedToMs[] = {{0, 3}, {2, 5}, {4, 12}, {6, 16}, {40, 20}};
    for (const auto& [played, ms] : playedToMs) {
        EXPECT_EQ(source.musicMsAt(played), ms) << played;
    }
}
