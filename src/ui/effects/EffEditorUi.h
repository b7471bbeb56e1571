#pragma once

#include <QAction>

#include <array>

class CellGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;

// A palette box: a coloured square that reports a click while it is enabled.
class PaletteBox;

// The controls of the "Воспроизведение" frame, for the preview player to drive.
struct PreviewControls {
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command12 = nullptr; // play / stop
    QPushButton* Command13 = nullptr; // pause, disabled while stopped
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label3 = nullptr; // state
    QLabel* Label1 = nullptr; // frame counter
    QSlider* Slider1 = nullptr;
    QLabel* Label4 = nullptr;    // speed
    QLabel* Label6 = nullptr;    // time
    QCheckBox* Check1 = nullptr; // show on scene
    QCheckBox* Check3 = nullptr; // loop
    QTimer* Timer1 = nullptr;
    std::array<QLabel*, 16> Picture2{}; // indicator box of channel k + 1
};

// Every control and menu item of the effects editor, placed as designed. Building them is all
// this does; the editor connects them to its operations.
struct EffEditorUi {
    QWidget* client = nullptr; // the inner area below the menu bar
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command14 = nullptr;
    CellGrid* MSFlexGrid1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Check2 = nullptr; // the selection-mode toggle
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr; // selected frames
    std::array<PaletteBox*, 16> Picture1{};
    std::array<QLabel*, 16> Label5{};
    PreviewControls preview;

    QMenu* mnuFile = nullptr; // «Файл», with the recent effects above «Выход»
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuUndo = nullptr;    // «Отменить: …», the last step by name
    QAction* mnuRedo = nullptr;    // «Повторить: …»
    QAction* mnuHistory = nullptr; // the list of steps
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuAddFrames = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuDeleteToEnd = nullptr;
    QAction* mnuFadeIn = nullptr;
    QAction* mnuFadeOut = nullptr;
    QAction* mnuOn = nullptr;
    QAction* mnuOff = nullptr;
    QAction* mnuShowValues = nullptr;
    QAction* mnuShowParameters = nullptr;

    void build(QMainWindow* window);
};
