#include "DiskLimit.h"
#include "Fifo.h"
#include "GifEncoder.h"
#include "GifReading.h"
#include "ShowExport.h"
#include "TrackFixture.h"

#include <QDir>
#include <gtest/gtest.h>

#include <random>

namespace {

using Frame = SceneTarget::Frame;

// Runs an export to its end, as the command line does.
ShowExport::State runToEnd(ShowExport& show) {
    while (show.step() == ShowExport::State::Running) {
    }
    return show.state();
}

// A picture of four flat bands, as a drawing of a house might be: few enough colours to be kept
// exactly, smaller than the scene so the fill shows beside it.
QImage bandedPicture() {
    QImage picture(300, 200, QImage::Format_RGB32);
    const QRgb bands[] = {qRgb(30, 60, 90), qRgb(200, 180, 40), qRgb(12, 140, 70),
                          qRgb(90, 20, 110)};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, bands[(x / 75 + y / 50) % 4]);
        }
    }
    return picture;
}

// A photograph's worth of colours: smooth gradients with noise over the whole scene.
QImage photoPicture() {
    QImage picture(SceneRenderer::Width, SceneRenderer::Height, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int n = static_cast<int>(noise() % 24);
            picture.setPixel(x, y,
                             qRgb((x * 255 / 453 + n) % 256, (y * 255 / 373 + n) % 256,
                                  ((x + y) * 255 / 826 + 2 * n) % 256));
        }
    }
    return picture;
}

// Only what changed is stored: the smallest rectangle around the pixels that differ, or the
// single top-left pixel when none does.
QRect changedArea(const QImage& a, const QImage& b) {
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area.isEmpty() ? QRect(0, 0, 1, 1) : area;
}

class GifExport : public ::testing::Test {
protected:
    GifExport() {
        scene.PointSize = 9;
        scene.addPoint(0, QPoint(20, 20));
        scene.addPoint(0, QPoint(250, 180));
        scene.addPoint(1, QPoint(60, 40));
        scene.addPoint(4, QPoint(64, 44)); // over channel 2's dot: the higher channel stays on top
        scene.addPoint(15, QPoint(400, 300));
        // Channel 8 has no points: its levels show nowhere.
    }

    // The track of effects a (3 frames), an empty one, and b (4 frames, its second frame equal
    // to its first); each frame's levels differ per channel.
    void layTrack() {
        const auto a = [](int c, int f) { return static_cast<uint8_t>((c * 5 + f * 3) % 16); };
        const auto b = [](int c, int f) {
            return static_cast<uint8_t>((c * 7 + (f == 2 ? 1 : f) * 4) % 16);
        };
        t.state.ProjectType = 3; // 16 channels, as the effects have
        t.addToTrack(t.effect(QStringLiteral("a.eff"), 3, a, 3), 3);
        t.addToTrack(t.effect(QStringLiteral("empty.eff"), 0, {}, 3), 0);
        t.addToTrack(t.effect(QStringLiteral("b.eff"), 4, b, 3), 4);
        for (int f = 1; f <= 3; ++f) {
            trackFrames.push_back(levels(a, f));
        }
        for (int f = 1; f <= 4; ++f) {
            trackFrames.push_back(levels(b, f));
        }
    }
    template <typename Fill> static Frame levels(Fill fill, int frame) {
        Frame values{};
        for (int c = 0; c < Scene::Channels; ++c) {
            values[c] = fill(c + 1, frame);
        }
        return values;
    }

    ShowExport::State exportTo(const QString& path, const ExportSettings& settings,
                               const QImage& picture) {
        GifEncoder gif(path);
        ShowExport show(t.state, scene, picture, settings, gif);
        if (!show.start()) {
            error = show.errorText();
            return show.state();
        }
        const ShowExport::State end = runToEnd(show);
        error = show.errorText();
        return end;
    }
    QStringList filesInDir() const {
        return QDir(QFileInfo(t.dir.path(QStringLiteral("x"))).path()).entryList(QDir::Files);
    }
    std::vector<QRgb> lampColors(const Frame& values) const {
        SceneSurface surface(QSize(1, 1), 0);
        SceneRenderer renderer(scene, surface);
        std::vector<QRgb> colors;
        for (int c = 0; c < Scene::Channels; ++c) {
            if (scene.channels[c].PointCount > 0) {
                colors.push_back(renderer.frameColor(c, values[c]) | 0xFF000000u);
            }
        }
        return colors;
    }

    TrackFixture t;
    Scene scene;
    std::vector<Frame> trackFrames;
    QString error;
};

} // namespace

TEST_F(GifExport, EveryTrackFrameIsOneImageDrawnAsTheSceneShowsIt) {
    layTrack();
    const QString path = t.dir.path(QStringLiteral("show.gif"));
    ExportSettings settings;
    settings.interval = 150;
    settings.grid = true;
    const QImage picture = bandedPicture();
    ASSERT_EQ(exportTo(path, settings, picture), ShowExport::State::Done) << error.toStdString();

    const DecodedGif gif = readGif(path);
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.size, QSize(453, 373));
    EXPECT_TRUE(gif.loopsForever);
    // The empty effect takes no frame; the repeated frame is an image all the same.
    ASSERT_EQ(gif.images.size(), trackFrames.size());
    QImage before;
    for (size_t k = 0; k < trackFrames.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(gif.images[k].delay, 15);
        // Few colours: the whole picture, grid, fill and lamps, comes out exactly.
        const QImage expected = renderScene(scene, true, trackFrames[k], picture);
        EXPECT_EQ(gif.images[k].shown, expected);
        if (k > 0) {
            EXPECT_EQ(gif.images[k].rect, changedArea(before, expected));
        }
        before = expected;
    }
    EXPECT_EQ(gif.images[0].rect, QRect(0, 0, 453, 373));
    // The frame equal to the one before is a single pixel.
    EXPECT_EQ(gif.images[4].rect, QRect(0, 0, 1, 1));
}

TEST_F(GifExport, LampColoursStayExactOnAPictureOfManyColours) {
    // Sixteen channels walking through their levels give far more lamp colours than one table
    // holds, on a picture that must be approximated.
    for (int c = 0; c < Scene::Channels; ++c) {
        scene.addPoint(c, QPoint(30 + 25 * c, 200 + 5 * c));
    }
    const auto fill = [](int c, int f) { return static_cast<uint8_t>((c * 3 + f) % 16); };
    t.state.ProjectType = 3;
    t.addToTrack(t.effect(QStringLiteral("walk.eff"), 24, fill, 3), 24);
    const QString path = t.dir.path(QStringLiteral("photo.gif"));
    const QImage picture = photoPicture();
    ASSERT_EQ(exportTo(path, {}, picture), ShowExport::State::Done) << error.toStdString();

    const DecodedGif gif = readGif(path);
    ASSERT_EQ(gif.images.size(), 24u);
    bool anyLocal = false;
    for (int f = 1; f <= 24; ++f) {
        SCOPED_TRACE(f);
        const DecodedGif::Image& image = gif.images[f - 1];
        const Frame values = levels(fill, f);
        const std::vector<QRgb> lamps = lampColors(values);
        for (QRgb lamp : lamps) {
            EXPECT_NE(std::find(image.table.begin(), image.table.end(), lamp), image.table.end())
                << std::hex << lamp;
        }
        const QImage expected = renderScene(scene, false, values, picture);
        for (int c = 0; c < Scene::Channels; ++c) {
            for (int s = 1; s <= scene.channels[c].PointCount; ++s) {
                const QPoint at(scene.channels[c].PointX[s], scene.channels[c].PointY[s]);
                EXPECT_EQ(image.shown.pixel(at), expected.pixel(at)) << "channel " << c + 1;
            }
        }
        anyLocal = anyLocal || image.localTable;
    }
    EXPECT_TRUE(anyLocal);
    // The rest of the picture is near the photograph.
    const QImage expected = renderScene(scene, false, levels(fill, 1), picture);
    long long total = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = expected.pixel(x, y);
            const QRgb b = gif.images[0].shown.pixel(x, y);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    }
    EXPECT_LT(total / (3.0 * expected.width() * expected.height()), 8.0);
}

TEST_F(GifExport, FromAndToExportThatPartOfTheTrack) {
    layTrack();
    const QString path = t.dir.path(QStringLiteral("part.gif"));
    ExportSettings settings;
    settings.from = 3;
    settings.to = 5;
    ASSERT_EQ(exportTo(path, settings, QImage()), ShowExport::State::Done) << error.toStdString();
    const DecodedGif gif = readGif(path);
    ASSERT_EQ(gif.images.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(gif.images[k].shown, renderScene(scene, false, trackFrames[2 + k], QImage()))
            << k;
        EXPECT_EQ(gif.images[k].delay, 10);
    }
}

TEST_F(GifExport, MissingEffectStopsTheExportNamingItAndLeavesTheOldFile) {
    layTrack();
    const QString missing = t.dir.path(QStringLiteral("gone.eff"));
    t.addToTrack(missing, 5);
    const QString path = t.dir.write(QStringLiteral("show.gif"), "the old show");
    const QStringList before = filesInDir();
    EXPECT_EQ(exportTo(path, {}, QImage()), ShowExport::State::Failed);
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    EXPECT_EQ(TempDir::read(path), QByteArray("the old show"));
    EXPECT_EQ(filesInDir(), before);
}

TEST_F(GifExport, CancelledExportLeavesNoFile) {
    layTrack();
    const QString path = t.dir.path(QStringLiteral("show.gif"));
    const QStringList before = filesInDir();
    GifEncoder gif(path);
    ShowExport show(t.state, scene, QImage(), {}, gif);
    ASSERT_TRUE(show.start());
    show.step();
    show.step();
    EXPECT_EQ(show.framesDone(), 2);
    show.cancel();
    EXPECT_EQ(show.state(), ShowExport::State::Cancelled);
    EXPECT_EQ(show.step(), ShowExport::State::Cancelled);
    EXPECT_EQ(filesInDir(), before);
}

TEST_F(GifExport, AFileThatCannotBeWrittenIsReported) {
    layTrack();
    const QString blocker = t.dir.write(QStringLiteral("plain"), "a file, not a folder");
    const QString path = blocker + QStringLiteral("/show.gif");
    EXPECT_EQ(exportTo(path, {}, QImage()), ShowExport::State::Failed);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral(": папки нет"))) << error.toStdString();

    // A full disk (CI runs as root: a lowered file size limit stands for it) is said as such,
    // and the old file stays.
    const QString old = t.dir.write(QStringLiteral("old.gif"), "the old show");
    {
        DiskLimit full(2000);
        EXPECT_EQ(exportTo(old, {}, bandedPicture()), ShowExport::State::Failed);
    }
    EXPECT_TRUE(error.endsWith(QStringLiteral(": на диске нет места"))) << error.toStdString();
    EXPECT_EQ(TempDir::read(old), QByteArray("the old show"));

    // A named pipe as the target is refused before a byte goes anywhere.
    const Fifo pipe(t.dir.path(QStringLiteral("pipe.gif")));
    EXPECT_EQ(exportTo(pipe.path(), {}, QImage()), ShowExport::State::Failed);
    EXPECT_TRUE(error.endsWith(QStringLiteral(": не обычный файл"))) << error.toStdString();
    EXPECT_TRUE(pipe.stillThere());
}

TEST(ExportSettingsCheck, RefusesWhatTheTrackCannotGive) {
    const auto settings = [](int interval, int from, int to) {
        ExportSettings s;
        s.interval = interval;
        s.from = from;
        s.to = to;
        return s;
    };
    EXPECT_TRUE(ShowExport::checkSettings(settings(100, 1, 0), 7).isEmpty());
    EXPECT_TRUE(ShowExport::checkSettings(settings(50, 7, 7), 7).isEmpty());
    EXPECT_TRUE(ShowExport::checkSettings(settings(1000, 2, 6), 7).isEmpty());
    const struct {
        ExportSettings s;
        int frames;
    } refused[] = {
        {settings(100, 1, 0), 0},  {settings(75, 1, 0), 7},  {settings(0, 1, 0), 7},
        {settings(1050, 1, 0), 7}, {settings(100, 0, 0), 7}, {settings(100, 5, 4), 7},
        {settings(100, 1, 8), 7},  {settings(100, 8, 0), 7},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(ShowExport::checkSettings(r.s, r.frames).isEmpty())
            << r.s.interval << " " << r.s.from << "-" << r.s.to << " of " << r.frames;
    }
}
