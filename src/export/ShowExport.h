#pragma once

#include "FrameEncoder.h"
#include "Scene.h"
#include "SceneRenderer.h"
#include "SceneSurface.h"
#include "TrackStepper.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdint>

struct MainModule;

// How a show is exported: the time of a frame, the grid, and the part of the track.
struct ExportSettings {
    static constexpr int MinInterval = 50;
    static constexpr int MaxInterval = 1000;
    static constexpr int IntervalStep = 50;

    int interval = 100; // milliseconds a frame is shown
    bool grid = false;
    uint32_t gridColor = SceneRenderer::DefaultGridColor;
    int from = 1; // the first and last track frames exported, from 1; 0 for `to` is the last one
    int to = 0;
};

// The track played onto the scene, frame by frame, into an encoder: each frame of the track, in
// order and by the track's rules, drawn with its sixteen levels exactly as the track player draws
// it on the scene window, on the background picture, with the grid when asked. A window runs it a
// slice at a time between its events; the command line runs it to the end.
class ShowExport {
public:
    enum class State { Running, Done, Failed, Cancelled };

    // The track is copied from `state` when the export is made; the scene and the picture too.
    ShowExport(const MainModule& state, const Scene& scene, const QImage& picture,
               const ExportSettings& settings, FrameEncoder& encoder);

    // Why the settings cannot export this track, or an empty text when they can.
    static QString checkSettings(const ExportSettings& settings, int trackFrames);

    // Checks the settings and opens the encoder; false (and Failed) with the reason.
    bool start();
    // Draws and encodes the next frame; after the last one the encoder finishes the file.
    State step();
    // Steps until the export ends or `budget` has passed.
    State runFor(std::chrono::milliseconds budget);
    // Stops the export; nothing is left at the target.
    void cancel();

    State state() const { return m_state; }
    int framesDone() const { return m_done; }
    // The frames the export is to give, as the track was added up (never fewer than given).
    int frameCount() const;
    const QString& errorText() const { return m_error; }

private:
    State fail(const QString& why);
    State complete();

    ExportSettings m_settings;
    int m_trackFrames;
    // The last track frame exported; for the whole track the walk goes on to the track's end,
    // so an effect that could not be added up still stops the export with its reason.
    int m_last;
    TrackStepper m_stepper;
    Scene m_scene;
    SceneSurface m_surface;
    SceneRenderer m_renderer;
    FrameEncoder& m_encoder;
    State m_state = State::Running;
    int m_position = 0; // the track frame last taken from the stepper
    int m_done = 0;
    QString m_error;
};
