#include "AudioFile.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {

// A stereo tone written by libsndfile in the given container: the left channel a 440 Hz sine at
// half loudness, the right one silent.
QString writeTone(const TempDir& dir, const QString& name, int format, int rate, int frames) {
    const QString file = dir.path(name);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* out = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
    if (!out) {
        ADD_FAILURE() << "cannot write " << name.toStdString() << ": " << sf_strerror(nullptr);
        return file;
    }
    std::vector<float> samples(size_t(frames) * 2, 0.0f);
    for (int k = 0; k < frames; ++k) {
        samples[size_t(k) * 2] = 0.5f * float(std::sin(2 * M_PI * 440.0 * k / rate));
    }
    sf_writef_float(out, samples.data(), frames);
    sf_close(out);
    return file;
}

} // namespace

// Every kind of file the program takes, its length from the header alike and its samples decoded.
// Lossy encoders add a little silence at the ends, so their lengths are near, not exact.
TEST(AudioFile, ReadsEveryKindOfMusicItTakes) {
    struct Case {
        const char* name;
        int format;
        qint64 slackMs;
    };
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 5},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 60},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeTone(dir, QString::fromLatin1(c.name), c.format, 44100, 66150);
        QString error;
        const std::optional<AudioInfo> info = readAudioInfo(file, &error);
        ASSERT_TRUE(info) << error.toStdString();
        EXPECT_NEAR(info->durationMs, 1500, c.slackMs);
        EXPECT_EQ(info->sampleRate, 44100);
        EXPECT_EQ(info->channels, 2);

        const std::optional<DecodedAudio> audio = decodeAudio(file, nullptr, &error);
        ASSERT_TRUE(audio) << error.toStdString();
        EXPECT_EQ(audio->channels, 2);
        EXPECT_NEAR(double(audio->frames()), 66150.0, c.slackMs * 44.1);
        float left = 0.0f;
        float right = 0.0f;
        for (qint64 k = 0; k < audio->frames(); ++k) {
            left = std::max(left, std::abs(audio->samples[size_t(k) * 2]));
            right = std::max(right, std::abs(audio->samples[size_t(k) * 2 + 1]));
        }
        EXPECT_NEAR(left, 0.5f, 0.05f);
        EXPECT_LT(right, 0.05f);
        const std::vector<float> mono = audio->mono();
        ASSERT_EQ(qint64(mono.size()), audio->frames());
        EXPECT_NEAR(*std::max_element(mono.begin(), mono.end()), 0.25f, 0.03f);
    }
}

TEST(AudioFile, EightBitWaveIsScaledLikeTheWiderOnes) {
    TempDir dir;
    const QString file = dir.write(QStringLiteral("low.wav"),
                                   encodeWav(QList<int16_t>{0, 16384, -16384, 0}, 8000, 8));
    QString error;
    const std::optional<DecodedAudio> audio = decodeAudio(file, nullptr, &error);
    ASSERT_TRUE(audio) << error.toStdString();
    ASSERT_EQ(audio->frames(), 4);
    EXPECT_NEAR(audio->samples[1], 0.5f, 0.01f);
    EXPECT_NEAR(audio->samples[2], -0.5f, 0.01f);
}

// Neither reader may open what is not a regular file: a named pipe with no writer would hold it
// up for good.
TEST(AudioFile, WhatIsNoMusicGivesARussianReason) {
    TempDir dir;
    const QString pipe = dir.path(QStringLiteral("pipe.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QString file;
        const char* reason;
    };
    const Case cases[] = {
        {dir.write(QStringLiteral("notes.wav"), "not a sound at all"),
         "это не звуковой файл известного вида"},
        {dir.path(QStringLiteral("gone.ogg")), "файла нет"},
        {pipe, "не обычный файл"},
        {dir.path(QString()), "не обычный файл"},
        {dir.write(QStringLiteral("empty.wav"), encodeWav({}, 8000)), "в нём нет звука"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString expected = QStringLiteral("Не удалось прочитать музыку %1: %2")
                                     .arg(c.file, QString::fromUtf8(c.reason));
        QString error;
        EXPECT_FALSE(readAudioInfo(c.file, &error));
        EXPECT_EQ(error, expected);
        error.clear();
        EXPECT_FALSE(decodeAudio(c.file, nullptr, &error));
        EXPECT_EQ(error, expected);
    }
}

TEST(AudioFile, ACancelledDecodeGivesNothingAndNoReason) {
    TempDir dir;
    const QString file =
        dir.write(QStringLiteral("a.wav"), encodeWav(QList<int16_t>(8000, 1000), 8000));
    const std::atomic<bool> cancel{true};
    QString error = QStringLiteral("untouched");
    EXPECT_FALSE(decodeAudio(file, &cancel, &error));
    EXPECT_TRUE(error.isEmpty());
}

namespace {

// What the decoder leaves on the standard error while `run` runs.
template <typename Run> QByteArray standardErrorOf(const TempDir& dir, Run run) {
    const QString log = dir.path(QStringLiteral("stderr.txt"));
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int into = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(into, STDERR_FILENO);
    ::close(into);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    return TempDir::read(log);
}

} // namespace

// A file cut short is as long as what decodes of it, to the millisecond, whatever its header
// promised, and the decoder's own English notes on it stay off the terminal.
TEST(AudioFile, ACutFileIsAsLongAsWhatDecodesAndTheDecoderKeepsQuiet) {
    const struct {
        const char* name;
        int format;
    } cases[] = {
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString whole = writeTone(dir, QString::fromLatin1(c.name), c.format, 44100, 441000);
        const QByteArray bytes = TempDir::read(whole);
        const QString cut =
            dir.write(QStringLiteral("cut-") + QLatin1String(c.name), bytes.left(bytes.size() / 2));
        for (const QString& file : {whole, cut}) {
            QString error;
            std::optional<AudioInfo> info;
            std::optional<DecodedAudio> audio;
            const QByteArray said = standardErrorOf(dir, [&] {
                info = readAudioInfo(file, &error);
                audio = decodeAudio(file, nullptr, &error);
            });
            ASSERT_TRUE(info && audio) << error.toStdString();
            EXPECT_EQ(info->durationMs, audio->frames() * 1000 / audio->sampleRate)
                << file.toStdString();
            EXPECT_EQ(said, QByteArray()) << file.toStdString();
            if (file == cut) {
                EXPECT_GT(info->durationMs, 500);
                EXPECT_LT(info->durationMs, 9000);
            }
        }
    }
}
