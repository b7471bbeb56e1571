#pragma once

#include "PreviewPlayer.h"

#include <QObject>

struct MainModule;
struct PreviewControls;
class CellGrid;

// The "Воспроизведение" frame of the effects editor brought to life: its buttons, slider and
// check boxes drive the preview player, and what the player shows goes onto the frame's labels,
// the progress bar, the indicator boxes and the grid's scroll position.
class PreviewPanel : public QObject {
    Q_OBJECT
public:
    PreviewPanel(const PreviewControls& controls, CellGrid& grid, const Effect& effect,
                 const MainModule& state, PreviewPlayer::SceneProvider scene, QObject* parent);

    // The player over frames first..last only.
    void playFrames(int first, int last) { m_player->playFrames(first, last); }

signals:
    // "Показать на сцене" was ticked: the scene window is wanted on screen.
    void sceneWanted();

private:
    void showPlaying(bool playing);
    void showState();

    // The frame shown is framed on the grid while the player runs.
    void showPosition();

    const PreviewControls& m_controls;
    CellGrid& m_grid;
    const MainModule& m_state;
    PreviewPlayer::SceneProvider m_scene;
    PreviewPlayer* m_player;
};
