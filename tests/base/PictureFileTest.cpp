#include "PictureFile.h"
#include "TempDir.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const char* format) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct Case {
    const char* name;
    const char* format; // what is written under the name; nullptr for bytes of no picture
    bool reads;
};

// The name only speeds the reading up: a picture named as another kind, or as none, still reads.
TEST(PictureFile, ReadsByNameAndElseByContents) {
    const Case cases[] = {
        {"house.png", "PNG", true},     {"house.jpg", "PNG", true}, {"HOUSE.BMP", "BMP", true},
        {"house", "BMP", true},         {"house.scn", "PNG", true}, {"house.jpg", "JPG", true},
        {"broken.png", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " holding " + (c.format ? c.format : "no picture"));
        TempDir dir;
        const QString path =
            dir.write(QString::fromLatin1(c.name), c.format ? encoded(c.format) : "not a picture");
        const PictureReading reading = readPictureFile(path);
        EXPECT_EQ(!reading.picture.isNull(), c.reads);
        if (c.reads) {
            EXPECT_EQ(reading.picture.size(), QSize(6, 4));
        } else {
            EXPECT_FALSE(reading.detail.isEmpty());
        }
    }
}

TEST(PictureFile, MissingFileSaysSo) {
    const PictureReading reading = readPictureFile(QStringLiteral("/nonexistent/house.png"));
    EXPECT_TRUE(reading.picture.isNull());
    EXPECT_EQ(reading.error, QImageReader::FileNotFoundError);
}

} // namespace
