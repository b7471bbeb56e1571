#include "Scene.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// QByteArray holds plain char, which may be signed; without the cast a byte such as 0xF9 could
// turn negative and spoil the comparisons and shifts.
uint8_t at(const QByteArray& bytes, int offset) {
    return static_cast<uint8_t>(bytes[offset]);
}

// A scene whose every field differs from the defaults, slots above the counts included.
Scene busyScene() {
    Scene s;
    for (int c = 0; c < Scene::Channels; ++c) {
        // Channel c gets 3 * c points, at most 45, so slots 200 and 254 set below lie above every
        // count.
        for (int p = 0; p < c * 3; ++p) {
            s.addPoint(c, QPoint(-300 + c * 40 + p, 1000 * c - p));
        }
        s.channels[c].PointX[200] = static_cast<int16_t>(c - 32768 + 1);
        s.channels[c].PointY[254] = static_cast<int16_t>(32767 - c);
        // The largest value is 0x010203 * 16 = 0x102030. The top byte stays zero, as loading drops
        // it and the round trip would not match.
        s.channels[c].BaseColor = 0x010203u * (c + 1);
    }
    // Within 5 to 30, so loading does not change it.
    s.PointSize = 27;
    s.BackgroundColor = 0x123456;
    return s;
}

// Compares the whole coordinate arrays, not just the counted points, so leftovers in unused slots
// must survive too.
void expectSameScene(const Scene& a, const Scene& b) {
    for (int c = 0; c < Scene::Channels; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(a.channels[c].PointX, b.channels[c].PointX);
        EXPECT_EQ(a.channels[c].PointY, b.channels[c].PointY);
        EXPECT_EQ(a.channels[c].PointCount, b.channels[c].PointCount);
        EXPECT_EQ(a.channels[c].BaseColor, b.channels[c].BaseColor);
    }
    EXPECT_EQ(a.PointSize, b.PointSize);
    EXPECT_EQ(a.BackgroundColor, b.BackgroundColor);
}

} // namespace

TEST(SceneFile, FreshSceneIsZeroPointsDefaultColoursAndTrailer) {
    TempDir dir;
    QString error;
    ASSERT_TRUE(writeSceneFile(dir.path("a.scn"), Scene(), &error)) << error.toStdString();
    const QByteArray bytes = TempDir::read(dir.path("a.scn"));
    ASSERT_EQ(bytes.size(), 16406);
    for (int c = 0; c < Scene::Channels; ++c) {
        // A block is 255 slots of 4 bytes, then the count at 1020 and the colour at 1021 to 1024.
        const int block = c * 1025;
        EXPECT_EQ(bytes.mid(block, 1020), QByteArray(1020, '\0')) << c;
        EXPECT_EQ(at(bytes, block + 1020), 0) << c;
        const uint32_t stored = at(bytes, block + 1021) | at(bytes, block + 1022) << 8 |
                                at(bytes, block + 1023) << 16 |
                                uint32_t(at(bytes, block + 1024)) << 24;
        EXPECT_EQ(stored, Scene::DefaultBaseColors[c]) << c;
    }
    EXPECT_EQ(bytes.mid(1021, 4), QByteArray("\xF9\x2C\x00\x00", 4));
    // The trailer starts at 16 * 1025 = 16400: point size 15 in two bytes, then the background
    // colour in four.
    EXPECT_EQ(bytes.mid(16400), QByteArray("\x0F\x00\x80\x80\x80\x00", 6));
}

TEST(SceneFile, PointsLieAtTheirSlotsLittleEndian) {
    Scene s;
    s.addPoint(0, QPoint(0x0102, -2));
    s.addPoint(15, QPoint(300, 200));
    // The expected strings below contain zero bytes, so each is given its length; without it
    // QByteArray would stop at the first zero.
    const QByteArray bytes = encodeScene(s);
    // Channel 1, slot 1: X then Y, low byte first; slot 0 stays (0, 0).
    EXPECT_EQ(bytes.mid(0, 8), QByteArray("\0\0\0\0\x02\x01\xFE\xFF", 8));
    EXPECT_EQ(at(bytes, 1020), 1);
    // Channel 16 starts at 15375, so its count lies at 15375 + 1020 = 16395 and its colour right
    // after.
    const int last = 15 * 1025;
    EXPECT_EQ(bytes.mid(last + 4, 4), QByteArray("\x2C\x01\xC8\x00", 4));
    EXPECT_EQ(at(bytes, 16395), 1);
    EXPECT_EQ(bytes.mid(16396, 4), QByteArray("\xF8\x70\x84\x00", 4));
}

TEST(SceneFile, FullChannelFillsItsBlock) {
    Scene s;
    for (int p = 1; p <= 254; ++p) {
        ASSERT_TRUE(s.addPoint(4, QPoint(p, p + 1)));
    }
    // Slot 0 is never filled by addPoint, which leaves 254 of the 255 slots. One more point is
    // refused and the count stays.
    EXPECT_FALSE(s.addPoint(4, QPoint(1, 1)));
    EXPECT_EQ(s.channels[4].PointCount, 254);
    const QByteArray bytes = encodeScene(s);
    const int block = 4 * 1025;
    EXPECT_EQ(bytes.mid(block, 4), QByteArray(4, '\0'));
    // The last point (254, 255) sits in slot 254, at bytes 1016 to 1019, directly before the
    // count.
    EXPECT_EQ(bytes.mid(block + 254 * 4, 4), QByteArray("\xFE\x00\xFF\x00", 4));
    EXPECT_EQ(at(bytes, block + 1020), 0xFE);
}

TEST(SceneFile, EveryFieldSurvivesWriteAndRead) {
    TempDir dir;
    const Scene original = busyScene();
    QString error;
    ASSERT_TRUE(writeSceneFile(dir.path("b.scn"), original, &error));
    const std::optional<Scene> back = readSceneFile(dir.path("b.scn"), &error);
    ASSERT_TRUE(back) << error.toStdString();
    expectSameScene(*back, original);
}

TEST(SceneFile, OverwritingReplacesTheWholeFile) {
    TempDir dir;
    // Longer than a scene, so an overwrite without truncation would leave 3594 old bytes at the
    // end.
    const QString path = dir.write("c.scn", QByteArray(20000, 'x'));
    QString error;
    ASSERT_TRUE(writeSceneFile(path, Scene(), &error));
    EXPECT_EQ(TempDir::read(path), encodeScene(Scene()));
}

TEST(SceneFile, PointSizeOutsideTheSliderIsBroughtIntoRange) {
    struct Case {
        int16_t stored;
        int16_t loaded;
    };
    // Encoding stores the size as it is; decoding brings it into 5 to 30. The ends themselves are
    // kept.
    for (const Case& c : {Case{4, 5}, Case{-1, 5}, Case{31, 30}, Case{5, 5}, Case{30, 30}}) {
        Scene s;
        s.PointSize = c.stored;
        QString error;
        const std::optional<Scene> back = decodeScene(encodeScene(s), &error);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->PointSize, c.loaded) << c.stored;
    }
}

TEST(SceneFile, HighByteOfAStoredColourIsDropped) {
    QByteArray bytes = encodeScene(Scene());
    // Byte 1024 is the top byte of channel 1's colour, and 16405, the last byte of the file, that
    // of the background.
    bytes[1024] = '\x80';
    bytes[16405] = '\x01';
    QString error;
    const std::optional<Scene> back = decodeScene(bytes, &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels[0].BaseColor, 0x002CF9u);
    EXPECT_EQ(back->BackgroundColor, 0x808080u);
}

TEST(SceneFile, DamagedFilesAreRefusedWithAReason) {
    TempDir dir;
    QByteArray overfull = encodeScene(Scene());
    overfull[9 * 1025 + 1020] = '\xFF';
    // A scene followed by nothing but zeros, a gigabyte long (the file holds no blocks).
    const QString huge = dir.write("g.scn", encodeScene(Scene()));
    ASSERT_TRUE(QFile::resize(huge, qint64(1) << 30));
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", dir.path("none.scn"), "Не удалось открыть файл сцены"},
        {"empty", dir.write("e.scn", {}), "в нём 0 байт, а должно быть 16406"},
        {"one byte short", dir.write("s.scn", encodeScene(Scene()).left(16405)),
         "в нём 16405 байт"},
        {"one byte too many", dir.write("l.scn", encodeScene(Scene()) + "x"),
         "в нём 16407 байт, а должно быть 16406"},
        {"a gigabyte", huge, "в нём 1073741824 байт, а должно быть 16406"},
        {"count above 254", dir.write("o.scn", overfull), "в канале 10 указано 255 точек"},
        {"a folder", dir.path(""), "Не удалось"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(readSceneFile(c.path, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << error.toStdString();
    }
}

TEST(SceneFile, FailedSaveIsReportedAndLeavesNoFile) {
    TempDir dir;
    const QString blocker = dir.write("plain", "x");
    QString error;
    // The path runs through a regular file, so the save fails even for root, whom folder
    // permissions would not stop.
    EXPECT_FALSE(writeSceneFile(blocker + QStringLiteral("/a.scn"), Scene(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось сохранить сцену")))
        << error.toStdString();
    EXPECT_EQ(TempDir::read(blocker), QByteArray("x"));
}
