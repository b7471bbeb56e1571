#include "SceneCommands.h"
#include "CommandLine.h"
#include "Fifo.h"
#include "Scene.h"
#include "TempDir.h"

#include <QImage>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct Printed {
    int status;
    QString out;
    QString err;
};

// Takes any callable on two streams, so commands with different parameters share it. QTextStream
// buffers its text, so both streams are flushed before the strings are copied into the result;
// without that the texts could come back empty or cut short.
template <typename Run> Printed capture(Run run) {
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int status = run(o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

class SceneCommands : public ::testing::Test {
protected:
    SceneCommands() {
        scene.PointSize = 11;
        scene.BackgroundColor = 0x102030; // red 0x30, green 0x20, blue 0x10
        // Channels count from 0 here but from 1 in the printed text: the two points on 0 are
        // reported under channel 1, the one on 15 under channel 16.
        scene.addPoint(0, QPoint(40, 50));
        scene.addPoint(0, QPoint(80, 50));
        scene.addPoint(15, QPoint(200, 100));
        file = dir.write(QStringLiteral("show.scn"), encodeScene(scene));
    }
    Printed render(const QStringList& args) {
        return capture(
            [&](QTextStream& o, QTextStream& e) { return runRenderCommand(args, o, e); });
    }

    // Declared first, so the directory is destroyed after the other members. googletest builds a
    // new fixture for each test, so files written by one test are not seen by the next.
    TempDir dir;
    Scene scene;
    QString file;
};

} // namespace

TEST_F(SceneCommands, InfoListsEveryChannelThenSizeAndBackground) {
    const Printed p =
        capture([&](QTextStream& o, QTextStream& e) { return printSceneInfo(file, o, e); });
    ASSERT_EQ(p.status, 0) << p.err.toStdString();
    // Dropping empty parts removes the piece after the final newline, which would otherwise count
    // as a line.
    const QStringList lines = p.out.split(u'\n', Qt::SkipEmptyParts);
    // 16 channel lines, those without points included, then point size and background: 16 + 2 =
    // 18.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], QStringLiteral("Канал 1: точек 2, цвет #F92C00"));
    EXPECT_EQ(lines[15], QStringLiteral("Канал 16: точек 1, цвет #F87084"));
    EXPECT_EQ(lines[16], QStringLiteral("Размер точки: 11"));
    EXPECT_EQ(lines[17], QStringLiteral("Цвет фона: #302010"));
}

TEST_F(SceneCommands, DamagedSceneGivesItsReasonAndStatusOne) {
    const QString cut = dir.write(QStringLiteral("cut.scn"), encodeScene(scene).left(100));
    const Printed p =
        capture([&](QTextStream& o, QTextStream& e) { return printSceneInfo(cut, o, e); });
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(p.out.isEmpty());
    EXPECT_EQ(p.err.count(u'\n'), 1);
    // A scene with anything after it is no scene either, named by its size.
    const QString longer = dir.write(QStringLiteral("long.scn"), encodeScene(scene) + "tail");
    const Printed l =
        capture([&](QTextStream& o, QTextStream& e) { return printSceneInfo(longer, o, e); });
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(l.out.isEmpty());
    EXPECT_TRUE(l.err.contains(QStringLiteral("в нём 16410 байт, а должно быть 16406")))
        << l.err.toStdString();
    EXPECT_EQ(render({cut, QStringLiteral("-o"), dir.path(QStringLiteral("x.png"))}).status, 1);
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("x.png"))));
}

TEST_F(SceneCommands, RenderDrawsTheDrawingAreaLitWithTheLevels) {
    const QString png = dir.path(QStringLiteral("lit.png"));
    // One level for each of the 16 channels, joined with commas below; only the first is raised,
    // to the top level 15.
    QStringList levels(16, QStringLiteral("0"));
    levels[0] = QStringLiteral("15");
    const Printed p =
        render({file, QStringLiteral("-o"), png, QStringLiteral("--levels"), levels.join(u',')});
    ASSERT_EQ(p.status, 0) << p.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(453, 373));
    // Channel 1 at full level is its base colour scaled by 240/255; channel 16 is dark.
    EXPECT_EQ(QColor(image.pixel(40, 50)), QColor(234, 41, 0));
    // A dark channel's point is still painted, in black; the background colour here would mean it
    // had been left out.
    EXPECT_EQ(QColor(image.pixel(200, 100)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0x30, 0x20, 0x10));
}

TEST_F(SceneCommands, RenderRefusesWrongArguments) {
    const QString png = dir.path(QStringLiteral("x.png"));
    // In turn: no output, no scene, 3 levels instead of 16, levels of 16 where 15 is the highest,
    // and an unknown option.
    for (const QStringList& args :
         {QStringList{file}, QStringList{QStringLiteral("-o"), png},
          QStringList{file, QStringLiteral("-o"), png, QStringLiteral("--levels"),
                      QStringLiteral("1,2,3")},
          QStringList{file, QStringLiteral("-o"), png, QStringLiteral("--levels"),
                      QStringList(16, QStringLiteral("16")).join(u',')},
          QStringList{file, QStringLiteral("-o"), png, QStringLiteral("--bogus")}}) {
        EXPECT_EQ(render(args).status, 2) << args.join(u' ').toStdString();
    }
    // The cases share one output path, so a single check after the loop covers them.
    EXPECT_FALSE(QFile::exists(png));
}

TEST_F(SceneCommands, RenderDrawsThePictureBesideTheSceneAtItsOwnSize) {
    // Saved as show.png next to show.scn, so the render finds it by the shared base name without
    // any option.
    QImage beside(30, 20, QImage::Format_RGB32);
    beside.fill(qRgb(10, 200, 30));
    beside.save(dir.path(QStringLiteral("show.png")));
    QImage named(60, 60, QImage::Format_RGB32);
    named.fill(qRgb(200, 10, 90));
    const QString namedFile = dir.path(QStringLiteral("other.bmp"));
    named.save(namedFile);

    const QString png = dir.path(QStringLiteral("out.png"));
    ASSERT_EQ(render({file, QStringLiteral("-o"), png}).status, 0);
    QImage image(png);
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(10, 200, 30));
    // The last pixel of a 30 by 20 picture; x = 30 and y = 20 are the first ones outside it.
    EXPECT_EQ(QColor(image.pixel(29, 19)), QColor(10, 200, 30));
    // Not scaled: past its own size the background colour shows.
    EXPECT_EQ(QColor(image.pixel(30, 5)), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(QColor(image.pixel(5, 20)), QColor(0x30, 0x20, 0x10));
    // The points lie over the picture.
    EXPECT_EQ(QColor(image.pixel(40, 50)), QColor(0xF9, 0x2C, 0x00));

    ASSERT_EQ(
        render({file, QStringLiteral("-o"), png, QStringLiteral("--picture"), namedFile}).status,
        0);
    image.load(png);
    // x = 50 lies beyond the 30 pixel wide show.png but inside the 60 pixel wide named picture, so
    // this colour proves that the option won over the neighbour.
    EXPECT_EQ(QColor(image.pixel(50, 5)), QColor(200, 10, 90));
}

TEST_F(SceneCommands, RenderWritesTheFormatOfTheOutputsEnding) {
    const struct {
        const char* name;
        QByteArray start;
    } cases[] = {
        {"a.png", QByteArray("\x89PNG", 4)},
        {"a.JPG", QByteArray("\xFF\xD8\xFF", 3)},
        {"a.jpeg", QByteArray("\xFF\xD8\xFF", 3)},
        {"a.bmp", QByteArray("BM")},
    };
    // The first bytes show which encoder really ran, which the file name alone would not. The
    // upper-case ending checks that case does not matter.
    for (const auto& c : cases) {
        const QString out = dir.path(QLatin1String(c.name));
        ASSERT_EQ(render({file, QStringLiteral("-o"), out}).status, 0) << c.name;
        EXPECT_TRUE(TempDir::read(out).startsWith(c.start)) << c.name;
    }
    // An ending that names no supported format, or none at all, counts as a wrong argument, hence
    // 2 and no file.
    for (const char* wrong : {"a.gif", "a.txt", "noending"}) {
        const QString out = dir.path(QLatin1String(wrong));
        EXPECT_EQ(render({file, QStringLiteral("-o"), out}).status, 2) << wrong;
        EXPECT_FALSE(QFile::exists(out)) << wrong;
    }
}

TEST_F(SceneCommands, RenderRefusesAPictureItCannotRead) {
    const QString broken = dir.write(QStringLiteral("broken.png"), "not a picture");
    const QString png = dir.path(QStringLiteral("x.png"));
    const Printed p =
        render({file, QStringLiteral("-o"), png, QStringLiteral("--picture"), broken});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(p.err.contains(broken)) << p.err.toStdString();
    EXPECT_FALSE(QFile::exists(png));
}

// A named pipe where a file should be: read, it would wait for a writer for ever; replaced, the
// pipe (or a device node, as root) would become a plain file.
TEST_F(SceneCommands, RenderTakesAndWritesOnlyRegularFiles) {
    const Fifo pipe(dir.path(QStringLiteral("pipe.png")));
    const Fifo scenePipe(dir.path(QStringLiteral("pipe.scn")));
    const QString png = dir.path(QStringLiteral("x.png"));
    const struct {
        const char* what;
        QStringList args;
        const Fifo& pipe;
    } cases[] = {
        {"scene", {scenePipe.path(), QStringLiteral("-o"), png}, scenePipe},
        {"picture",
         {file, QStringLiteral("-o"), png, QStringLiteral("--picture"), pipe.path()},
         pipe},
        {"output", {file, QStringLiteral("-o"), pipe.path()}, pipe},
    };
    for (const auto& c : cases) {
        const Fifo& pipe = c.pipe;
        Printed p;
        EXPECT_TRUE(pipe.returnsWithin([&] { p = render(c.args); })) << c.what;
        EXPECT_EQ(p.status, 1) << c.what;
        EXPECT_TRUE(p.err.contains(pipe.path() + QStringLiteral(": не обычный файл")))
            << c.what << ": " << p.err.toStdString();
        EXPECT_FALSE(QFile::exists(png)) << c.what;
        EXPECT_TRUE(pipe.stillThere()) << c.what;
    }
}
