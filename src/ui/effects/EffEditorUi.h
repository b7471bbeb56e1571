#pragma once

#include "Blend.h"
#include "Transforms.h"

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
    QGroupBox* Frame2 = nullptr;          // «Воспроизведение»
    QPushButton* Command12 = nullptr;     // play / stop
    QPushButton* Command13 = nullptr;     // pause, disabled while stopped
    QProgressBar* ProgressBar1 = nullptr; // the frame shown against the frame count
    QLabel* Label3 = nullptr;             // state
    QLabel* Label1 = nullptr;             // frame counter
    QSlider* Slider1 = nullptr;           // milliseconds per frame, 50..200
    QLabel* Label4 = nullptr;             // speed
    QLabel* Label6 = nullptr;             // time
    QCheckBox* Check1 = nullptr;          // show on scene
    QCheckBox* Check3 = nullptr;          // loop
    QTimer* Timer1 = nullptr;             // the preview's frame clock
    std::array<QLabel*, 16> Picture2{};   // indicator box of channel k + 1
};

// Every control and menu item of the effects editor, placed as designed. Building them is all
// this does; the editor connects them to its operations.
struct EffEditorUi {
    QWidget* client = nullptr;              // the inner area below the menu bar
    QPushButton* Command5 = nullptr;        // a new effect, through the wizard
    QPushButton* Command1 = nullptr;        // open an effect file
    QPushButton* Command2 = nullptr;        // save the effect
    QPushButton* Command3 = nullptr;        // copy the selected frames
    QPushButton* Command4 = nullptr;        // paste the copied frames at the current frame
    QPushButton* Command6 = nullptr;        // delete the selected frames
    QPushButton* Command7 = nullptr;        // delete from the current frame to the end
    QPushButton* Command8 = nullptr;        // switch the selection on
    QPushButton* Command9 = nullptr;        // switch the selection off
    QPushButton* Command14 = nullptr;       // lock or unlock the effect
    CellGrid* MSFlexGrid1 = nullptr;        // the effect: channels by frames
    QGroupBox* Frame1 = nullptr;            // the selection's tools
    QPushButton* Command11 = nullptr;       // fade the selection out
    QPushButton* Command10 = nullptr;       // fade the selection in
    QPushButton* Check2 = nullptr;          // the selection-mode toggle
    QLabel* Label2 = nullptr;               // «Выделено:»
    QLabel* Label7 = nullptr;               // selected frames
    std::array<PaletteBox*, 16> Picture1{}; // the palette: fill the selection with a brightness
    std::array<QLabel*, 16> Label5{};       // the palette's brightness digits
    PreviewControls preview;

    QMenu* mnuFile = nullptr;          // «Файл», with the recent effects above «Выход»
    QAction* mnuNew = nullptr;         // «Создать эффект»: the wizard
    QAction* mnuOpen = nullptr;        // «Открыть»
    QAction* mnuSave = nullptr;        // «Сохранить»
    QAction* mnuExit = nullptr;        // close the editor
    QAction* mnuUndo = nullptr;        // «Отменить: …», the last step by name
    QAction* mnuRedo = nullptr;        // «Повторить: …»
    QAction* mnuHistory = nullptr;     // the list of steps
    QAction* mnuCopy = nullptr;        // as Command3
    QAction* mnuPaste = nullptr;       // as Command4
    QAction* mnuAddFrames = nullptr;   // open the add-frames dialog
    QAction* mnuDelete = nullptr;      // as Command6
    QAction* mnuDeleteToEnd = nullptr; // as Command7
    QAction* mnuFadeIn = nullptr;      // as Command10
    QAction* mnuFadeOut = nullptr;     // as Command11
    QAction* mnuOn = nullptr;          // as Command8
    QAction* mnuOff = nullptr;         // as Command9
    QAction* mnuShowValues = nullptr;  // show each cell's value
    QAction* mnuShowParameters = nullptr; // the effect's channels, gradations and frames

    QPushButton* cmdPattern = nullptr;                    // the pattern dialog, beside the fades
    QAction* mnuPattern = nullptr;                        // «Узор…», as cmdPattern
    QMenu* mnuTransform = nullptr;                        // «Преобразовать»
    std::array<QAction*, TransformCount> mnuTransforms{}; // in the order of Transform
    QAction* mnuLength = nullptr;                         // «Изменить длину…»

    QAction* mnuCopyBlock = nullptr; // «Копировать блок»: channels by frames, also as text
    QAction* mnuCutBlock = nullptr;   // «Вырезать блок»: copied, then dark
    QAction* mnuPasteBlock = nullptr; // «Вставить блок» at the current cell
    QAction* mnuInsertCopied = nullptr; // «Вставить кадры со сдвигом»: the copied frames
    QAction* mnuInsertDark = nullptr; // «Вставить пустые кадры…» before the current frame
    QMenu* mnuPaletteBlend = nullptr;             // «Наложение палитры»
    std::array<QAction*, BlendCount> mnuBlends{}; // in the order of Blend, one checked
    QMenu* mnuView = nullptr;                     // «Вид»
    QAction* mnuZoomIn = nullptr;                 // wider frame columns
    QAction* mnuZoomOut = nullptr;                // narrower frame columns
    QAction* mnuGoToFrame = nullptr;              // «Перейти к кадру…»
    QAction* mnuPlaySelection = nullptr; // «Воспроизвести выделение»

    void build(QMainWindow* window);

private:
    void buildPatternTools(QMenu* edit);
    void buildBlockTools(QMenu* edit);
    void buildViewMenu(QMainWindow* window);
};
