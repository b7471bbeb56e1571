/*
 * Draws a scene's points and an optional grid onto a surface through references to both, so the
 * scene and the surface must outlive the renderer. A full repaint clears the surface and uses the
 * stored channel colours. An effect frame goes on top without clearing, recolouring the same dots
 * at the frame's brightness.
 */
#include "SceneRenderer.h"

#include <algorithm>
#include <cmath>

SceneRenderer::SceneRenderer(const Scene& scene, SceneSurface& surface)
    : m_scene(scene), m_surface(surface) {
    ColorDetect();
}

// Red sits in the lowest byte and blue in the third, so 0x0000FF splits into red 255, green 0,
// blue 0.
void SceneRenderer::ColorDetect() {
    for (int c = 0; c < Scene::Channels; ++c) {
        const uint32_t color = m_scene.channels[c].BaseColor;
        BaseRed[c] = color & 0xFF;
        BaseGreen[c] = (color & 0xFF00) >> 8;
        BaseBlue[c] = (color & 0xFF0000) >> 16;
    }
}

void SceneRenderer::pointPass(int channel, QRgb color) {
    const SceneChannel& ch = m_scene.channels[channel];
    // Point slots count from 1 up to and including PointCount, while channels count from 0.
    for (int s = 1; s <= ch.PointCount; ++s) {
        m_surface.dot(QPoint(ch.PointX[s], ch.PointY[s]), m_scene.PointSize, color);
    }
}

void SceneRenderer::pointPasses() {
    for (int c = 0; c < Scene::Channels; ++c) {
        pointPass(c, toRgb(m_scene.channels[c].BaseColor));
    }
}

void SceneRenderer::DrawGrid() {
    const QRgb color = toRgb(GridColor);
    // Lines fall at 1, 21, 41 and so on up to 441 across and 361 down.
    for (int x = 1; x <= Width; x += GridStep) {
        m_surface.verticalLine(x, 0, Height, color);
    }
    for (int y = 1; y <= Height; y += GridStep) {
        m_surface.horizontalLine(y, 0, Width, color);
    }
}

void SceneRenderer::Redraw() {
    m_surface.clear();
    if (GridOn) {
        DrawGrid();
    }
    pointPasses();
}

// The brightest level is 15 * 16 = 240, not 255, so a base component of 255 peaks at 240, and
// value 8 gives 128.
QRgb SceneRenderer::frameColor(int channel, uint8_t value) const {
    const int level = std::min<int>(value, 15) * 16;
    const double f = level / 255.0;
    return qRgb(static_cast<int>(std::lround(BaseRed[channel] * f)),
                static_cast<int>(std::lround(BaseGreen[channel] * f)),
                static_cast<int>(std::lround(BaseBlue[channel] * f)));
}

void SceneRenderer::Rendering(const Frame& values) {
    // The components are split again for each frame, so a channel colour changed since the last
    // one takes effect here.
    ColorDetect();
    for (int c = 0; c < Scene::Channels; ++c) {
        pointPass(c, frameColor(c, values[c]));
    }
}

QImage renderScene(const Scene& scene, bool grid, const std::optional<SceneTarget::Frame>& frame,
                   const QImage& picture) {
    SceneSurface surface(QSize(SceneRenderer::Width, SceneRenderer::Height),
                         toRgb(scene.BackgroundColor));
    // The picture has to be set before the repaint, because setting it clears all drawing.
    if (!picture.isNull()) {
        surface.setPicture(picture);
    }
    SceneRenderer renderer(scene, surface);
    renderer.GridOn = grid;
    renderer.Redraw();
    if (frame) {
        renderer.Rendering(*frame);
    }
    return surface.image();
}
