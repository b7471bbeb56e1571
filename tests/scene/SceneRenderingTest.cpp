/*
 * Draws small scenes through the renderer into an in-memory surface and checks single pixels, with
 * no window open. Redraw() paints the background, the grid if it is on and the points in their
 * base colours; Rendering() repaints the points for one frame of channel values and leaves the
 * rest of the picture alone. The renderer reads the scene at each call, so a test changes the
 * scene first and calls it after. The last tests check the surface by itself and then
 * renderScene(), which does the whole job in one call.
 */
#include "SceneRenderer.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// QRgb is 0xAARRGGBB and the pixels read back are opaque, hence the FF on top. Scene colours keep
// red in the low byte instead and go through toRgb().
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb White = 0xFFFFFFFF;

// A scene and its surface as the editor builds them, with a few points placed far apart.
struct Stage {
    Scene scene;
    SceneSurface surface{QSize(SceneRenderer::Width, SceneRenderer::Height),
                         toRgb(Scene::DefaultBackground)};
    // Must stay below scene and surface: members are built in the order declared, and the renderer
    // is given both.
    SceneRenderer renderer{scene, surface};

    QRgb pixel(int x, int y) const { return surface.image().pixel(x, y); }
    std::tuple<int, int, int> rgb(int x, int y) const {
        const QRgb p = pixel(x, y);
        return {qRed(p), qGreen(p), qBlue(p)};
    }
};

SceneTarget::Frame allAt(uint8_t v) {
    SceneTarget::Frame f;
    f.fill(v);
    return f;
}

} // namespace

// With red in the low byte, 0x002CF9 is red 249, green 44, blue 0, and value 8 draws about half of
// it: 125, 22, 0. Even 15 falls short of the base colour, as white gives 240, and 200 draws the
// same as 15.
TEST(SceneRendering, ChannelColourScalesWithBrightness) {
    struct Case {
        uint32_t base;
        uint8_t value;
        std::tuple<int, int, int> drawn;
    };
    const Case cases[] = {
        {0x002CF9, 8, {125, 22, 0}}, {0x002CF9, 15, {234, 41, 0}}, {0xFFFFFF, 15, {240, 240, 240}},
        {0xFFFFFF, 1, {16, 16, 16}}, {0x8470F8, 0, {0, 0, 0}},     {0xFFFFFF, 200, {240, 240, 240}},
    };
    for (const Case& c : cases) {
        Stage st;
        st.scene.channels[0].BaseColor = c.base;
        st.scene.addPoint(0, QPoint(100, 100));
        SceneTarget::Frame f = allAt(0);
        f[0] = c.value;
        st.renderer.Rendering(f);
        EXPECT_EQ(st.rgb(100, 100), c.drawn) << std::hex << c.base << " at " << int(c.value);
        // No antialiasing: the whole dot carries the one colour.
        EXPECT_EQ(st.rgb(100 - 7, 100), c.drawn);
        EXPECT_EQ(st.rgb(100 + 7, 100), c.drawn);
        EXPECT_EQ(st.pixel(100 + 8, 100), Grey);
    }
}

// Both frames carry the same values, so a renderer that kept its first colours, or skipped a frame
// equal to the last, would fail here.
TEST(SceneRendering, ColourChosenSinceTheLastFrameTakesEffect) {
    Stage st;
    st.scene.addPoint(0, QPoint(50, 50));
    st.renderer.Rendering(allAt(15));
    st.scene.channels[0].BaseColor = 0xFFFFFF;
    st.renderer.Rendering(allAt(15));
    EXPECT_EQ(st.rgb(50, 50), std::make_tuple(240, 240, 240));
}

TEST(SceneRendering, DarkFrameBlackensDotsAndNothingAround) {
    Stage st;
    st.renderer.GridOn = true;
    st.scene.addPoint(2, QPoint(30, 30));
    st.scene.addPoint(9, QPoint(200, 150));
    st.renderer.Redraw();
    const QImage before = st.surface.image();
    st.renderer.Rendering(allAt(0));
    EXPECT_EQ(st.pixel(30, 30), 0xFF000000);
    EXPECT_EQ(st.pixel(200, 150), 0xFF000000);
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != st.pixel(x, y)) {
                ++changed;
                EXPECT_EQ(st.pixel(x, y), 0xFF000000);
                const bool inDot = (std::abs(x - 30) <= 7 && std::abs(y - 30) <= 7) ||
                                   (std::abs(x - 200) <= 7 && std::abs(y - 150) <= 7);
                EXPECT_TRUE(inDot) << x << "," << y;
            }
        }
    }
    // A circle 15 wide covers about 177 pixels, so two dots change some 350; the bound of 300
    // leaves room for rounding at the edge.
    EXPECT_GT(changed, 2 * 150);
    // The grid line through a dot's box but outside its circle stays.
    EXPECT_EQ(st.pixel(21, 21), White);
}

TEST(SceneRendering, ChannelsTakeOnlyTheirOwnValue) {
    Stage st;
    for (int c = 0; c < Scene::Channels; ++c) {
        // Centres 25 apart leave gaps between dots 15 wide, so no channel paints over the pixel
        // read for its neighbour.
        st.scene.addPoint(c, QPoint(15 + 25 * c, 40));
    }
    SceneTarget::Frame f = allAt(10);
    st.renderer.Rendering(f);
    const QImage first = st.surface.image();
    f[5] = 3;
    st.renderer.Rendering(f);
    for (int c = 0; c < Scene::Channels; ++c) {
        const QPoint at(15 + 25 * c, 40);
        if (c == 5) {
            EXPECT_EQ(st.pixel(at.x(), at.y()), st.renderer.frameColor(5, 3));
            EXPECT_NE(st.pixel(at.x(), at.y()), first.pixel(at));
        } else {
            EXPECT_EQ(st.pixel(at.x(), at.y()), first.pixel(at)) << c;
        }
    }
}

TEST(SceneRendering, HigherChannelStaysOnTop) {
    Stage st;
    st.scene.addPoint(3, QPoint(60, 60));
    st.scene.addPoint(1, QPoint(64, 60));
    st.renderer.Redraw();
    // x = 62 lies in both dots, 53 to 67 and 57 to 71. Channel 3 wins although its point was added
    // first, so drawing goes by channel.
    EXPECT_EQ(st.pixel(62, 60), toRgb(st.scene.channels[3].BaseColor));
}

TEST(SceneRendering, EmptyChannelAndSlotZeroDrawNothing) {
    Stage st;
    // Slot 0 and slots above the count hold coordinates that must never be drawn.
    st.scene.channels[0].PointX[0] = 200;
    st.scene.channels[0].PointY[0] = 200;
    st.scene.channels[1].PointX[1] = 300;
    st.scene.channels[1].PointY[1] = 300;
    st.renderer.GridOn = false;
    st.renderer.Redraw();
    st.renderer.Rendering(allAt(15));
    const QImage plain = SceneSurface(st.surface.size(), Grey).image();
    EXPECT_EQ(st.surface.image(), plain);
}

TEST(SceneRendering, GridIsOnePixelLinesEveryTwentyUnderThePoints) {
    Stage st;
    st.renderer.GridOn = true;
    st.scene.PointSize = 30;
    st.scene.addPoint(0, QPoint(300, 200));
    st.renderer.Redraw();
    int vertical = 0;
    int horizontal = 0;
    // Row 5 lies between the lines at y = 1 and 21, so it meets only vertical ones: x = 1, 21 and
    // so on to 441 make 23. Column 5 likewise meets y = 1 to 361, which makes 19.
    for (int x = 0; x < SceneRenderer::Width; ++x) {
        vertical += st.pixel(x, 5) == White;
    }
    for (int y = 0; y < SceneRenderer::Height; ++y) {
        horizontal += st.pixel(5, y) == White;
    }
    EXPECT_EQ(vertical, 23);
    EXPECT_EQ(horizontal, 19);
    EXPECT_EQ(st.pixel(1, 0), White);
    EXPECT_EQ(st.pixel(0, 1), White);
    EXPECT_EQ(st.pixel(0, 0), Grey);
    EXPECT_EQ(st.pixel(441, 372), White);
    EXPECT_EQ(st.pixel(452, 361), White);
    EXPECT_EQ(st.pixel(2, 5), Grey);
    // The point lies over the grid at its full diameter of 30.
    const QRgb red = toRgb(st.scene.channels[0].BaseColor);
    // x = 301 is a grid line, so red here shows the point on top. An even diameter has no middle
    // pixel: 30 covers 285 to 314, one more on the left of the centre.
    EXPECT_EQ(st.pixel(301, 200), red);
    EXPECT_EQ(st.pixel(300 - 15, 200), red);
    EXPECT_EQ(st.pixel(300 + 14, 200), red);
    EXPECT_EQ(st.pixel(300 - 16, 200), Grey);
    EXPECT_EQ(st.pixel(300 + 15, 200), Grey);
}

TEST(SceneRendering, GridTakesItsColourAndRedrawClearsLeftoverFrames) {
    Stage st;
    st.scene.addPoint(0, QPoint(50, 50));
    st.renderer.Rendering(allAt(0));
    st.renderer.GridColor = 0x0000FF;
    st.renderer.GridOn = true;
    st.renderer.Redraw();
    EXPECT_EQ(st.pixel(21, 5), qRgb(255, 0, 0));
    EXPECT_EQ(st.pixel(50, 50), toRgb(st.scene.channels[0].BaseColor));
    st.renderer.GridOn = false;
    st.renderer.Redraw();
    EXPECT_EQ(st.pixel(21, 5), Grey);
}

TEST(SceneSurface, DotsAreRoundAndClippedAtTheEdges) {
    SceneSurface s(QSize(40, 40), Grey);
    s.dot(QPoint(20, 20), 15, White);
    int inside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            inside += s.image().pixel(x, y) == White;
        }
    }
    // The corners of the 15 x 15 box stay out; the area is close to that of the circle.
    EXPECT_EQ(s.image().pixel(13, 13), Grey);
    EXPECT_NEAR(inside, 3.14159 * 7.5 * 7.5, 15);
    // One dot hangs over the corner and must still paint its inner part; the next lies wholly
    // outside and must do no harm.
    s.dot(QPoint(0, 39), 30, White);
    s.dot(QPoint(-100, 5000), 30, White);
    EXPECT_EQ(s.image().pixel(0, 39), White);
}

TEST(SceneSurface, ClearingKeepsFillAndPicture) {
    SceneSurface s(QSize(20, 20), Grey);
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    s.setPicture(picture);
    s.dot(QPoint(10, 10), 9, White);
    s.clear();
    EXPECT_EQ(s.image().pixel(4, 3), qRgb(1, 2, 3));
    EXPECT_EQ(s.image().pixel(5, 3), Grey);
    EXPECT_EQ(s.image().pixel(10, 10), Grey);
    // No clear() follows: a new fill colour, and the removal of the picture below, must show at
    // once.
    s.setFillColor(qRgb(9, 9, 9));
    EXPECT_EQ(s.image().pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(s.image().pixel(10, 10), qRgb(9, 9, 9));
    s.removePicture();
    EXPECT_EQ(s.image().pixel(0, 0), qRgb(9, 9, 9));
}

TEST(RenderScene, FullRepaintThenOneFrameWithoutAWindow) {
    Scene scene;
    scene.BackgroundColor = 0x000040;
    scene.addPoint(0, QPoint(0, 0));
    scene.addPoint(15, QPoint(400, 300));
    // Without a frame the points keep their base colours; with one they are drawn at its values.
    const QImage still = renderScene(scene, false, std::nullopt);
    ASSERT_EQ(still.size(), QSize(453, 373));
    EXPECT_EQ(still.pixel(0, 0), toRgb(0x002CF9));
    EXPECT_EQ(still.pixel(200, 200), qRgb(0x40, 0, 0));
    const QImage frame = renderScene(scene, true, allAt(8));
    EXPECT_EQ(frame.pixel(0, 0), qRgb(125, 22, 0));
    EXPECT_EQ(frame.pixel(21, 200), White);
}
