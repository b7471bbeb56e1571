#include "Waveform.h"
#include "AnalysisCache.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Samples of the first frame sample of frame k at `rate`: frame k starts at k / 10 s.
qsizetype frameStart(int k, int rate) {
    return (qsizetype(k) * rate + 9) / 10;
}

} // namespace

// A tone whose loudness changes exactly at frame boundaries, at rates that do and do not divide
// into tenths of a second: frame 0 a half-loud square wave, frame 1 silent but for one full
// sample on its very last sample, frame 2 silent, frame 3 a quarter-loud sine.
TEST(Waveform, PeaksOfAGeneratedToneFallOnFrameBoundaries) {
    for (const int rate : {8000, 11025, 44100}) {
        SCOPED_TRACE(rate);
        QList<int16_t> samples(frameStart(4, rate), 0);
        for (qsizetype i = 0; i < frameStart(1, rate); ++i) {
            samples[i] = i % 2 ? 16384 : -16384;
        }
        samples[frameStart(2, rate) - 1] = 32767;
        for (qsizetype i = frameStart(3, rate); i < frameStart(4, rate); ++i) {
            samples[i] = int16_t(8192 * std::sin(2 * M_PI * 440.0 * double(i) / rate));
        }
        TempDir dir;
        const QString file = dir.write(QStringLiteral("tone.wav"), encodeWav(samples, rate));

        QString error;
        const std::optional<Waveform> waveform = computeWaveform(file, &error);
        ASSERT_TRUE(waveform) << error.toStdString();
        ASSERT_EQ(waveform->peaks.size(), 4);
        EXPECT_NEAR(waveform->peaks[0], 0.5, 0.001);
        EXPECT_NEAR(waveform->peaks[1], 1.0, 0.001);
        EXPECT_EQ(waveform->peaks[2], 0.0f);
        EXPECT_NEAR(waveform->peaks[3], 0.25, 0.002);
        EXPECT_EQ(waveform->durationMs, samples.size() * 1000 / rate);
    }
}

TEST(Waveform, EightBitWaveIsReadAsWell) {
    // Eight-bit samples are unsigned around 128; a sine sampled this coarsely peaks a little
    // below its top.
    QList<int16_t> samples(3200, 0);
    for (qsizetype i : {0, 1, 2}) {
        for (qsizetype k = 0; k < 800; ++k) {
            samples[i * 800 + k] = int16_t((i == 1 ? 0 : 16000 * (i + 1)) * std::sin(k / 5.0));
        }
    }
    TempDir dir;
    const QString file = dir.write(QStringLiteral("low.wav"), encodeWav(samples, 8000, 8));
    QString error;
    const std::optional<Waveform> waveform = computeWaveform(file, &error);
    ASSERT_TRUE(waveform) << error.toStdString();
    ASSERT_EQ(waveform->peaks.size(), 4);
    EXPECT_NEAR(waveform->peaks[0], 0.49, 0.03);
    EXPECT_LT(waveform->peaks[1], 0.15);
    EXPECT_NEAR(waveform->peaks[2], 0.98, 0.03);
    EXPECT_LT(waveform->peaks[3], 0.15);
    EXPECT_NEAR(waveform->durationMs, 400, 1);
}

TEST(Waveform, AFileThatIsNoMusicGivesAReason) {
    TempDir dir;
    for (const QString& file : {dir.write(QStringLiteral("notes.wav"), "not a sound at all"),
                                dir.path(QStringLiteral("gone.ogg"))}) {
        QString error;
        EXPECT_FALSE(computeWaveform(file, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось прочитать музыку ") + file))
            << error.toStdString();
    }
}

TEST(AnalysisCache, WorksAFileOutOnceInTheBackground) {
    TempDir dir;
    const QString file =
        dir.write(QStringLiteral("a.wav"), encodeWav(QList<int16_t>(8000, 1000), 8000));
    const QString bad = dir.write(QStringLiteral("b.wav"), "RIFF");
    AnalysisCache cache;
    QSignalSpy ready(&cache, &AnalysisCache::ready);

    EXPECT_FALSE(cache.request(file, true));
    EXPECT_FALSE(cache.request(file, true));
    EXPECT_EQ(cache.waveform(file), nullptr);
    EXPECT_FALSE(cache.request(bad, true));
    ASSERT_TRUE(ready.wait(10000));
    if (ready.size() < 2) {
        ASSERT_TRUE(ready.wait(10000));
    }
    EXPECT_EQ(ready.size(), 2);

    EXPECT_TRUE(cache.request(file, true));
    ASSERT_NE(cache.waveform(file), nullptr);
    EXPECT_EQ(cache.waveform(file)->peaks.size(), 10);
    EXPECT_TRUE(cache.error(file).isEmpty());
    EXPECT_EQ(cache.waveform(bad), nullptr);
    EXPECT_FALSE(cache.error(bad).isEmpty());
    EXPECT_EQ(ready.size(), 2);
}
