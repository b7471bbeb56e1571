#pragma once

#include "Scene.h"
#include "SceneSurface.h"
#include "SceneTarget.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>

// Everything drawn on a scene's surface: the grid, the points of each channel, the full repaint
// and the showing of one frame of an effect.
class SceneRenderer {
public:
    using Frame = SceneTarget::Frame;

    // The drawing area of the scene editor's picture box, inside its border; the grid covers it.
    static constexpr int Width = 453;
    static constexpr int Height = 373;
    static constexpr int GridStep = 20;
    static constexpr uint32_t DefaultGridColor = 0xFFFFFF;

    SceneRenderer(const Scene& scene, SceneSurface& surface);

    bool GridOn = false;
    uint32_t GridColor = DefaultGridColor;
    // The channel colours split into components, refreshed by ColorDetect.
    std::array<int, Scene::Channels> BaseRed{};
    std::array<int, Scene::Channels> BaseGreen{};
    std::array<int, Scene::Channels> BaseBlue{};

    void ColorDetect();
    // The dots of one channel's points in one colour, later points over earlier ones.
    void pointPass(int channel, QRgb color);
    // Each channel's points in its own base colour, channels 1..16 in order.
    void pointPasses();
    void DrawGrid();
    // Clears the drawing, then the grid when it is on and every channel's points.
    void Redraw();
    // Every point in its channel's colour scaled to the channel's brightness in the frame; values
    // above 15 count as 15.
    void Rendering(const Frame& values);

    // The colour of a channel at a brightness, from the components of the last ColorDetect.
    QRgb frameColor(int channel, uint8_t value) const;

private:
    const Scene& m_scene;
    SceneSurface& m_surface;
};

// A scene as its editor shows it: on `picture` (drawn at the top-left corner at its own size) when
// one is given, a full repaint (with the grid when `grid` is on), then, when `frame` is given, that
// frame drawn on it.
QImage renderScene(const Scene& scene, bool grid, const std::optional<SceneTarget::Frame>& frame,
                   const QImage& picture = QImage());
