#pragma once

#include "SceneTarget.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class Effect;
class QTimer;

// The effects editor's preview: the effect being edited, one frame per tick of the editor's
// timer, on the indicator boxes, the counter, the time and the progress bar, and on the scene when
// asked. It reads the effect afresh at every tick, so edits made while it plays show at once,
// and a tick reads only the one frame it shows.
class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    using SceneProvider = std::function<SceneTarget&()>;
    static constexpr int DefaultInterval = 100; // ms per frame, the effect's normal speed

    // `timer` is the editor's frame timer; the player starts, stops and paces it.
    PreviewPlayer(const Effect& effect, QTimer& timer, SceneProvider scene,
                  QObject* parent = nullptr);

    // The play/stop button: starts from frame 1 when stopped, stops when playing or paused.
    void playStop();
    // Plays frames first..last only (the end of the effect at most), from the first again when
    // looping; a run going on stops first.
    void playFrames(int first, int last);
    // The pause button: holds the frame shown, or goes on from it. Does nothing while stopped.
    void pause();
    // Milliseconds per frame; a running preview takes the new pace from the next frame on.
    void setSpeed(int ms);
    void setLoop(bool on);
    void setShowOnScene(bool on);

    bool Playing() const { return m_playing; }
    bool Paused() const { return m_paused; }
    bool LoopPlay() const { return m_loop; }
    bool ShowOnScene() const { return m_showOnScene; }
    // The frame shown (from 1); 0 before the first tick of a run, when stopped, and on the tick
    // after the last frame while looping.
    int16_t PlayPos() const { return m_playPos; }

    // "Playing", "Paused" or nothing when stopped.
    QString stateText() const;
    // " 5/ 100": the frame shown and the frame count, each with a leading blank.
    QString counterText() const { return m_counter; }
    // " 0:5/ 1:40": minutes and seconds of the frame shown and of the whole effect.
    QString timeText() const { return m_time; }
    // "100ms"
    QString speedText() const;
    int progress() const { return m_progress; }
    // The colour of each channel's box; a box of a channel the effect has not shown yet is
    // invalid, and the window leaves it as it is.
    const std::array<QColor, 16>& boxColours() const { return m_boxes; }

public slots:
    void tick();

signals:
    // Any of the texts, the progress or the boxes changed.
    void changed();
    void playingChanged(bool playing);
    // Pause pressed: the grid shows `frame` as its leftmost frame column.
    void pausedAt(int frame);
    // The scene window is wanted on screen.
    void sceneWanted();

private:
    void start();
    void stop();

    const Effect& m_effect;
    QTimer& m_timer;
    SceneProvider m_scene;

    bool m_playing = false;
    bool m_paused = false;
    bool m_loop = false;
    bool m_showOnScene = false;
    int16_t m_playPos = 0;
    int m_first = 1; // the frames played: first..last, 0 for the effect's end
    int m_last = 0;

    QString m_counter;
    QString m_time;
    int m_progress = 0;
    std::array<QColor, 16> m_boxes{};
};
