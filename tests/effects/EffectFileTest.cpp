/*
 * Checks how effects are read from and written to their files: a type byte, a two-byte frame
 * count, then sixteen blocks of one byte per frame. Valid images must survive a read and a write
 * unchanged, damaged ones must be refused with a reason, and a failed save must not touch the file
 * already there. The decoding tests work on bytes in memory; the others go through a temporary
 * directory.
 */
#include "Effect.h"

#include "EffectBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

TEST(EffectFile, RoundTripsByteForByteForEveryTypeAndLength) {
    // The channels shown and whether the effect is a controller depend on the type. Type 5 is
    // accepted too and behaves as type 3 does here.
    const struct {
        uint8_t type;
        int channels;
        bool controller;
    } types[] = {{0, 8, false}, {1, 16, false}, {2, 8, true}, {3, 16, true}, {5, 16, true}};
    TempDir dir;
    for (const auto& t : types) {
        // Both ends of the allowed range, 0 and 32000, with two lengths between.
        for (int frames : {0, 1, 100, 32000}) {
            SCOPED_TRACE(testing::Message() << "type " << int(t.type) << ", " << frames);
            const QByteArray bytes = effectImage(t.type, frames);
            QString error;
            const QString path = dir.write(QStringLiteral("in.eff"), bytes);
            std::optional<Effect> e = readEffectFile(path, &error);
            ASSERT_TRUE(e) << error.toStdString();
            EXPECT_EQ(e->ChannelCount(), t.channels);
            EXPECT_EQ(e->IsController(), t.controller);
            EXPECT_EQ(e->FrameCount(), frames);
            if (frames > 0) {
                // Channel 16 is stored even where only 8 are shown; with 100 frames its last cell
                // is (48 + 100) % 16 = 4.
                EXPECT_EQ(e->value(16, frames), (16 * 3 + frames) % 16); // a hidden block too
            }
            const QString out = dir.path(QStringLiteral("out.eff"));
            ASSERT_TRUE(writeEffectFile(out, *e, &error));
            EXPECT_EQ(TempDir::read(out), bytes);
        }
    }
}

TEST(EffectFile, BytesAfterTheLastBlockAreIgnored) {
    QString error;
    const QByteArray bytes = effectImage(2, 10);
    const std::optional<Effect> plain = decodeEffect(bytes, &error);
    // 0x7F would be refused as a brightness, so this decodes only because the surplus bytes are
    // never checked as cells.
    const std::optional<Effect> padded = decodeEffect(bytes + QByteArray(7, char(0x7F)), &error);
    ASSERT_TRUE(plain && padded);
    EXPECT_EQ(*plain, *padded);
    EXPECT_EQ(encodeEffect(*padded), bytes);
}

TEST(EffectFile, DamagedFilesAreRefusedWithAReason) {
    QByteArray bright = effectImage(3, 4);
    // Past the 3 header bytes, 5 blocks of 4 frames cover channels 1 to 5, and offset 2 is frame
    // 3. 16 is the first value above the range.
    bright[3 + 4 * 5 + 2] = char(16); // channel 6, frame 3
    QByteArray negative = effectImage(3, 0);
    // Both count bytes set to FF read as -1, so the count is a signed 16-bit number.
    negative[1] = char(0xFF);
    negative[2] = char(0xFF);
    // Each entry pairs the bytes with a piece of the expected reason. In the 32001 case the bytes
    // 01 7d are 0x7D01, one above the limit.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"empty", QByteArray(), "короткий"},
        {"no frame count", QByteArray(2, 0), "короткий"},
        {"one block short", effectImage(1, 10).left(3 + 15 * 10), "повреждён"},
        {"one byte short", effectImage(1, 10).chopped(1), "повреждён"},
        {"N = -1", negative, "-1"},
        {"N = 32001", effectImage(3, 0).left(1) + QByteArray::fromHex("017d"), "32001"},
        {"brightness 16", bright, "канале 6, кадре 3"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(decodeEffect(c.bytes, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says)))
            << c.what << ": " << error.toStdString();
    }
}

TEST(EffectFile, AFileThatCannotBeReadIsReported) {
    TempDir dir;
    for (const QString& path : {dir.path(QStringLiteral("none.eff")), dir.path(QString())}) {
        QString error;
        EXPECT_FALSE(readEffectFile(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось"))) << error.toStdString();
    }
}

TEST(EffectFile, AFailedSaveLeavesTheOldFileInPlace) {
    TempDir dir;
    const QString path = dir.write(QStringLiteral("old.eff"), effectImage(0, 3));
    // Writes beyond a few bytes fail as on a full disk.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the size limit raises SIGXFSZ, which ends the process by default; ignored, the
    // write fails with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again afterwards without special rights.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool saved = writeEffectFile(path, Effect(3, 1000), &error);
    // The limit and the signal handler apply to the whole process, so both are put back before the
    // checks, which may themselves print to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(QStringLiteral("Не удалось сохранить")));
    EXPECT_EQ(TempDir::read(path), effectImage(0, 3));
}

TEST(EffectFile, AHeaderReaderStopsAfterThreeBytes) {
    TempDir dir;
    QString error;
    // A header with a valid count is enough, whatever follows.
    const QString path = dir.write(QStringLiteral("h.eff"), effectImage(2, 250).left(5));
    const std::optional<EffectHeader> h = readEffectHeader(path, &error);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->type, 2);
    EXPECT_EQ(h->frames, 250);
}

} // namespace
