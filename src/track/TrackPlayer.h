#pragma once

#include "SceneTarget.h"
#include "TrackStepper.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct MainModule;
class Prompts;
class QTimer;

// The track window's player: the track's effects one after another, one frame per tick of the
// window's timer, on the indicator boxes, the counter and, when asked, the scene.
//
// The player keeps no copy of the track. It reads the track's position and count only when it
// goes on to the next effect, so changes made while it plays take effect from the next effect
// on; each effect is read from its file once, when the player reaches it, and the ticks read only
// the frames loaded.
class TrackPlayer : public QObject {
    Q_OBJECT
public:
    using SceneProvider = std::function<SceneTarget&()>;

    // `timer` is the window's frame timer; the player starts, stops and paces it.
    TrackPlayer(const MainModule& state, Prompts& prompts, QTimer& timer, SceneProvider scene,
                QObject* parent = nullptr);

    // What a start plays: the track from column `first` (from 0) to its end, or, with `loop`,
    // the columns `first`..`last` again and again until stopped. The counter and the music
    // follow the track's frames either way.
    struct Part {
        int first = 0;
        int last = -1;
        bool loop = false;
    };

    // The play button: starts when stopped, stops when playing.
    void toggle();
    void start();
    void start(Part part);
    void stop();
    // Milliseconds per frame; a running player takes the new pace from the next frame on.
    void setInterval(int ms);
    void setShowOnScene(bool on);

    bool Playing() const { return m_playing; }
    // Position (from 1) on the track of the effect loaded.
    int EffectIndex() const { return m_effectIndex; }
    // Frame of the loaded effect shown (from 1); 0 before the first tick and when stopped.
    int16_t FramePos() const { return m_framePos; }
    // The number of the track frame shown since play was pressed.
    int32_t FramesShown() const { return m_framesShown; }
    bool ShowOnScene() const { return m_showOnScene; }
    // The channel values of the frame shown, channel 1 first, as handed to the scene.
    const SceneTarget::Frame& SceneLevels() const { return m_levels; }

    // The counter: the frame shown and the track's total, each with a leading blank, " 12/ 300".
    QString counterText() const;
    // The grey of each channel's indicator box for the frame shown: 16 times the brightness.
    std::array<QColor, 16> boxColours() const;

public slots:
    // Shows the next frame of the track, going on to the next effect after the last frame of
    // one; the tick after the last frame of the last effect stops the player.
    void tick();

signals:
    void playingChanged(bool playing);
    void frameShown();
    // The scene window is wanted on screen: at a start with "show on scene", and when ticked.
    void sceneWanted();

private:
    // Reads the effect at `index` of the track; false (and the player stopped, the user told
    // which file) when it cannot be read.
    bool load(int index);
    void fail();
    // The loaded effect is over: on to the next one, or back to the part's first. False when
    // the player stopped.
    bool goOn();

    const MainModule& m_state;
    Prompts& m_prompts;
    QTimer& m_timer;
    SceneProvider m_scene;
    // The effect loaded, walked frame by frame; a stepper over this one effect.
    std::optional<TrackStepper> m_effect;

    bool m_playing = false;
    Part m_part;
    int32_t m_framesBeforePart = 0; // the track frames before the part's first effect
    int m_effectIndex = 0;
    int16_t m_framePos = 0;
    int32_t m_framesShown = 0;
    bool m_showOnScene = false;
    SceneTarget::Frame m_levels{};
};
