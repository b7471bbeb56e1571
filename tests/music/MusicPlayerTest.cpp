#include "MusicPlayer.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

// The one test that waits in real time: a short tone through the real audio framework, which on
// a machine without a sound card plays into GStreamer's silent stand-in sink at the real pace.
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

    QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 800, 3000);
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
