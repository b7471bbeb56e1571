#include "GifReading.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "Scene.h"
#include "SceneCommands.h"
#include "TrackFixture.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct Printed {
    int status;
    QString out;
    QString err;
};

class AnimationCommand : public ::testing::Test {
protected:
    AnimationCommand() {
        scene.addPoint(0, QPoint(100, 100));
        sceneFile = t.dir.write(QStringLiteral("house.scn"), encodeScene(scene));
        // The picture shares the scene's base name because no test here passes a picture to the
        // command. PNG keeps colours without loss, so single pixels can be compared exactly.
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        picture.save(t.dir.path(QStringLiteral("house.png")));
        // Channel 1 holds three times the frame number, so a lamp's level tells which frame was
        // drawn: a.eff gives 3, 6, 9 and b.eff gives 3, 6, five track frames in all.
        const auto fill = [](int c, int f) { return static_cast<uint8_t>(c == 1 ? f * 3 : 0); };
        track = {t.effect(QStringLiteral("a.eff"), 3, fill, 3),
                 t.effect(QStringLiteral("b.eff"), 2, fill, 3)};
        project = writeProject(track);
    }
    QString writeProject(const QStringList& paths) {
        const QString path = t.dir.path(QStringLiteral("show.prj"));
        QString error;
        saveProjectFile(path, ProjectData{3, paths, paths}, &error);
        return path;
    }
    Printed render(const QStringList& args) {
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        const int status = runRenderCommand(args, o, e);
        // Both streams are flushed before the strings are copied into the result, so the copy
        // cannot depend on what a stream still holds.
        o.flush();
        e.flush();
        return {status, out, err};
    }
    QStringList withOutput(const QString& output, const QStringList& more = {}) {
        return QStringList{project, sceneFile, QStringLiteral("-o"), output} + more;
    }

    TrackFixture t;
    Scene scene;
    QString sceneFile;
    QStringList track;
    QString project;
};

} // namespace

TEST_F(AnimationCommand, WritesThePartOfTheTrackAskedForOnThePictureBesideTheScene) {
    const QString gifFile = t.dir.path(QStringLiteral("show.gif"));
    const Printed p =
        render(withOutput(gifFile, {QStringLiteral("--interval"), "200", QStringLiteral("--grid"),
                                    "--from", "2", "--to", "4"}));
    ASSERT_EQ(p.status, 0) << p.err.toStdString();
    EXPECT_EQ(p.out, gifFile + u'\n');
    const DecodedGif gif = readGif(gifFile);
    // Both ends of the range count, so 2 to 4 makes three images. This has to be an ASSERT, since
    // the loop indexes the images.
    ASSERT_EQ(gif.images.size(), 3u);
    // Track frames 2, 3 and 1 of the second effect: channel 1 at 6, 9 and 3.
    const int values[] = {6, 9, 3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // GIF delays are in hundredths of a second, so 200 ms becomes 20.
        EXPECT_EQ(gif.images[k].delay, 20);
        // Level 6 is scaled to 6 * 16 = 96, so red is 249 * 96 / 255 = 93.7, rounded to 94, and
        // green is 44 * 96 / 255 = 16.6, rounded to 17.
        const QRgb lamp =
            qRgb(qRound(249 * values[k] * 16 / 255.0), qRound(44 * values[k] * 16 / 255.0), 0);
        EXPECT_EQ(gif.images[k].shown.pixel(100, 100), lamp);
        EXPECT_EQ(gif.images[k].shown.pixel(5, 5), qRgb(10, 200, 30));
        EXPECT_EQ(gif.images[k].shown.pixel(1, 100), qRgb(255, 255, 255));
    }
}

TEST_F(AnimationCommand, WrongArgumentsAreUsageErrors) {
    const QString out = t.dir.path(QStringLiteral("x.gif"));
    const QStringList cases[] = {
        withOutput(t.dir.path(QStringLiteral("x.png"))),
        withOutput(t.dir.path(QStringLiteral("x.txt"))),
        withOutput(out, {QStringLiteral("--levels"), QStringList(16, "0").join(u',')}),
        withOutput(out, {QStringLiteral("--interval"), "75"}),
        withOutput(out, {QStringLiteral("--interval"), "fast"}),
        withOutput(out, {QStringLiteral("--from"), "0"}),
        withOutput(out, {QStringLiteral("--to"), "end"}),
        withOutput(out, {QStringLiteral("--from"), "4", QStringLiteral("--to"), "2"}),
        QStringList{project, QStringLiteral("-o"), out},
        QStringList{sceneFile, QStringLiteral("-o"), out},
        QStringList{sceneFile, QStringLiteral("-o"), t.dir.path(QStringLiteral("x.png")),
                    QStringLiteral("--from"), "2"},
    };
    for (const QStringList& args : cases) {
        EXPECT_EQ(render(args).status, 2) << args.join(u' ').toStdString();
    }
    // The file did not exist before the loop, so one case that wrote it would be enough to fail
    // here.
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(AnimationCommand, RefusedInputsWriteNothingAndKeepTheOldFile) {
    const QString out = t.dir.write(QStringLiteral("show.gif"), "old show");
    const QString damaged = t.dir.write(QStringLiteral("damaged.prj"), "not a project");

    // The track has 3 + 2 = 5 frames, so 6 is the first number past its end. The arguments are
    // well formed, hence status 1 and not 2.
    const Printed beyond = render(withOutput(out, {QStringLiteral("--to"), "6"}));
    EXPECT_EQ(beyond.status, 1);
    EXPECT_TRUE(beyond.err.contains(QStringLiteral("с 1 по 5"))) << beyond.err.toStdString();

    EXPECT_EQ(render({damaged, sceneFile, QStringLiteral("-o"), out}).status, 1);

    // The file is removed only now because the first refusal needs both effects to name the range
    // 1 to 5.
    QFile::remove(track[1]);
    const Printed missing = render(withOutput(out));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(track[1])) << missing.err.toStdString();

    EXPECT_EQ(TempDir::read(out), QByteArray("old show"));
}

TEST_F(AnimationCommand, VideoWithoutFfmpegNamesWhatToInstall) {
    const QByteArray savedPath = qgetenv("PATH");
    // This directory is never created, so a search of PATH finds no ffmpeg. Changing the variable
    // works because the command runs in this process.
    qputenv("PATH", t.dir.path(QStringLiteral("nothing-here")).toLocal8Bit());
    const QString out = t.dir.path(QStringLiteral("show.mp4"));
    const Printed p = render(withOutput(out));
    // PATH belongs to the whole process, so it is put back before anything is checked and later
    // tests see the old value.
    qputenv("PATH", savedPath);
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(p.err.contains(QStringLiteral("ffmpeg"))) << p.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}
