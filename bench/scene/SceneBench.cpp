// How long the players' per-frame drawing and the editor's full repaint take on a full scene.
#include "SceneRenderer.h"

#include <benchmark/benchmark.h>

namespace {

// Every channel at its limit of points, spread over the whole surface.
Scene fullScene(int16_t pointSize) {
    Scene scene;
    scene.PointSize = pointSize;
    for (int c = 0; c < Scene::Channels; ++c) {
        for (int p = 0; p < SceneChannel::MaxPoints; ++p) {
            // Numbers the points across all channels, so each channel continues the pattern where
            // the last one stopped. Point 1 of channel 0 lands at (37, 53), and the remainders
            // keep every point on the surface.
            const int i = c * SceneChannel::MaxPoints + p;
            scene.addPoint(
                c, QPoint((i * 37) % SceneRenderer::Width, (i * 53) % SceneRenderer::Height));
        }
    }
    return scene;
}

void BM_Rendering(benchmark::State& state) {
    const Scene scene = fullScene(static_cast<int16_t>(state.range(0)));
    SceneSurface surface(QSize(SceneRenderer::Width, SceneRenderer::Height),
                         toRgb(scene.BackgroundColor));
    SceneRenderer renderer(scene, surface);
    SceneTarget::Frame frame{};
    uint8_t step = 0;
    for (auto _ : state) {
        for (int c = 0; c < Scene::Channels; ++c) {
            // Every channel changes its level on every frame: at step 3 channel 14 gets 17 % 16 =
            // 1. When step wraps from 255 to 0 the levels run on evenly, as 256 is a multiple of
            // 16.
            frame[c] = static_cast<uint8_t>((step + c) % 16);
        }
        ++step;
        renderer.Rendering(frame);
        // constBits() reads the pixels without detaching the image, so no copy is added to the
        // timing.
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_Rendering)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_RedrawWithGrid(benchmark::State& state) {
    const Scene scene = fullScene(static_cast<int16_t>(state.range(0)));
    SceneSurface surface(QSize(SceneRenderer::Width, SceneRenderer::Height),
                         toRgb(scene.BackgroundColor));
    QImage picture(SceneRenderer::Width, SceneRenderer::Height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before use.
    picture.fill(qRgb(20, 90, 40));
    surface.setPicture(picture);
    SceneRenderer renderer(scene, surface);
    renderer.GridOn = true;
    for (auto _ : state) {
        renderer.Redraw();
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_RedrawWithGrid)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
