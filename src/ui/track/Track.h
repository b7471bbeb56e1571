#pragma once

#include "TrackCells.h"
#include "TrackModel.h"
#include "TrackPlayer.h"

#include <QWidget>

#include <array>

struct MainModule;
class Prompts;
class ProjectDocument;
class Manager;
class MusicDocument;
class BeatDragger;
class BeatTapper;
class ColumnDragger;
class ShowMusic;
class CellGrid;
class QCheckBox;
class QDragEnterEvent;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;

// The track: the project's effects laid end to end in playing order, one grid column each. The
// track belongs to the project document; the window forwards the user's operations to it and
// shows what it announces.
class Track : public QWidget {
    Q_OBJECT
public:
    // The manager is the one source of drops: the track takes its selected entry and disarms it.
    // `scene` hands out the scene the player draws on for "Вывод на сцену".
    Track(ProjectDocument& project, Prompts& prompts, Manager& manager,
          TrackPlayer::SceneProvider scene, QWidget* parent = nullptr);

    // Where the main window places the window's frame at first showing, in twips.
    static QRect designGeometry();

    // A drag entering the grid; only the manager's armed list adds its selected entry.
    void dragEnteredGrid(QDragEnterEvent* event);
    void clickGrid();
    void deleteEffect();
    void moveLeft();
    void moveRight();
    // i = 0 zooms in, i = 1 out.
    void zoom(int i);
    // The play button: the track from its start, or the part chosen when «Зациклить часть» is
    // ticked; stops what plays.
    void play();
    // «Воспроизвести с выбранного» and a double click on a name: from the selected effect on
    // (or its part, looped), starting afresh if the track plays.
    void playFromSelected();

    // The project's music: drawn behind the names and played with the track.
    void setMusic(const MusicDocument& music);

    const TrackModel& model() const;
    TrackPlayer& player() { return m_player; }

    CellGrid* MSFlexGrid1 = nullptr;        // the track: a column per effect, label over name
    QFrame* Frame1 = nullptr;               // the frame of the edit buttons
    QToolButton* cmdDelete = nullptr;       // remove the current effect from the track
    QToolButton* cmdLeft = nullptr;         // move the current effect left
    QToolButton* cmdRight = nullptr;        // move the current effect right
    QLabel* Label1 = nullptr;               // the zoom
    QLabel* Label2 = nullptr;               // the track's total, or the player's counter
    QLabel* Label3 = nullptr;               // the current effect's name
    QLabel* Label4 = nullptr;               // its position on the track or its frame count
    std::array<QToolButton*, 2> Command1{}; // zoom in / zoom out
    std::array<QLabel*, 16> Picture1{};     // the player's indicator box of each channel
    QToolButton* cmdPlay = nullptr;         // play or stop the track
    QSlider* Slider1 = nullptr;             // the player's milliseconds per frame
    QCheckBox* Check1 = nullptr;            // «Вывод на сцену»
    QTimer* Timer1 = nullptr;               // the player's frame clock
    ShowMusic* m_music = nullptr;
    BeatTapper* m_tapper = nullptr;   // «Удар» and the key B, while beats are marked by hand
    BeatDragger* m_dragger = nullptr; // marks removed and moved with the mouse
    ColumnDragger* m_columnDragger = nullptr; // effects moved along the track with the mouse
    QPushButton* cmdPlayFrom = nullptr; // «Воспроизвести с выбранного»
    QCheckBox* chkLoop = nullptr; // «Зациклить часть»: the chosen columns again and again

signals:
    // The player wants the scene window in front: "Вывод на сцену" ticked, or a start with it.
    void sceneWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Total { Keep, Show };
    // Brings the grid and the labels in line with the model; the current column is set from
    // the model unless the grid itself just chose it. `Label2` goes back from the player's
    // counter to the track's total only where the operation rewrites the total.
    void showModel(Total total, bool setCurrent = true);
    void showAdded(int column);
    void buildPlayer();
    void showFrame();
    // The grid chose its current column, or spread the choice with Shift: the model and the
    // labels follow.
    void chooseFromGrid();
    void startPart(int first);

    ProjectDocument& m_project;
    const MainModule& m_state;
    Prompts& m_prompts;
    Manager& m_manager;
    TrackCells m_cells;
    TrackPlayer::SceneProvider m_scene;
    TrackPlayer m_player;
};
