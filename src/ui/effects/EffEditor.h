#pragma once

#include "Blend.h"
#include "CellBlock.h"
#include "EffEditorUi.h"
#include "Effect.h"
#include "EffectCells.h"
#include "EffectDocument.h"
#include "EffectTools.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

struct MainModule;
class Prompts;
class SceneTarget;
class EffectMaster;
class AddFrames;
class MusicDocument;
class PreviewPanel;

// The effects editor: one effect as a grid of channels by frames, with its tools and preview.
// Rows of the grid are channels (row 1 is channel 1), columns are frames (column 1 is frame 1).
// The effect lives in its document; the window hands each edit on to it and repaints from what
// the document announces.
class EffEditor : public QMainWindow {
    Q_OBJECT
public:
    // `scene` hands out the scene editor (creating it when first used) for "show on scene".
    using SceneProvider = std::function<SceneTarget&()>;
    // The window's name, before the file's.
    static inline const QString Title = QStringLiteral("Редактор Эффектов");

    EffEditor(MainModule& state, Prompts& prompts, SceneProvider scene, QWidget* parent = nullptr);

    MainModule& state() const { return m_state; }
    EffectDocument& document() { return m_doc; }
    // The effect being edited; the preview reads it live.
    const Effect& effect() const { return m_doc.effect(); }
    CellGrid* grid() const { return m_ui.MSFlexGrid1; }
    const PreviewControls& preview() const { return m_ui.preview; }
    SceneTarget& scene() const { return m_scene(); }
    const FrameClipboard& clipboard() const { return m_clip; }
    bool SelectMode() const { return m_selectMode; }
    bool EditLocked() const { return m_doc.EditLocked(); }
    bool ShowValues() const { return m_cells.ShowValues; }

    // A new, all dark effect of a type and a length; the caption and the clipboard stay.
    void NewEffect(uint8_t EffType, int16_t FramesNum);
    // Appends dark frames at the end; refuses when the effect would pass 32000 frames.
    void AddNewFrames(int16_t NewFrames);

    // Asks for a file and opens it.
    void openEffect();
    // A damaged file is reported and leaves the effect, the grid and the caption as they were.
    bool openEffectFile(const QString& path);
    // Gives whether the effect was written.
    bool saveEffect();
    // Before unsaved changes of the effect would be lost: asks whether to save them. Gives whether
    // to go on; Отмена and a cancelled or failed save stop.
    bool settleChanges();
    void showWizard();
    void showAddFrames();
    void switchOn();
    void switchOff();
    void fadeIn();
    void fadeOut();
    void paletteFill(int brightness);
    void copyFrames();
    void pasteFrames();
    void deleteSelected();
    void deleteToEnd();
    void setSelectMode(bool on);
    void setLocked(bool on);
    void toggleShowValues();
    void showParameters();
    // «Узор…»: the pattern dialog over the selection, or the whole effect for a single cell.
    void showPatternDialog();
    // «Преобразовать»: on the same block; the transforms that take a number ask for it first.
    void transformSelection(Transform t);
    // «Изменить длину…»: asks for the new frame count of the selected frames, or of the whole
    // effect when one cell is selected.
    void showLengthDialog();
    // The project's channel names changed: the channel column widens or narrows to show them.
    void channelNamesChanged();
    // The project's music, by whose marks the wizard and the add-frames dialog offer lengths in
    // beats; without it they offer frames alone.
    void setMusic(const MusicDocument& music) { m_music = &music; }

    // «Копировать блок»: the selected channels by frames, also onto the system clipboard as text.
    void copyBlock();
    // «Вырезать блок»: copied, then dark.
    void cutBlock();
    // «Вставить блок»: the system clipboard's block (ours or another program's text) at the
    // current cell; what it wrote becomes the selection.
    void pasteBlock();
    // «Вставить кадры со сдвигом»: the copied frames before the current frame.
    void insertCopiedFrames();
    // «Вставить пустые кадры…»: asks how many dark frames go before the current frame.
    void showInsertDarkFrames();
    void insertDarkFrames(int count);
    // How the palette meets what the cells hold.
    void setPaletteBlend(Blend blend);
    Blend paletteBlend() const { return m_paletteBlend; }
    // Frame columns wider (steps > 0) or narrower, within the zoom's range.
    void zoom(int steps);
    int frameWidth() const;
    // «Перейти к кадру…»: asks for the frame, then goToFrame.
    void showGoToFrame();
    // The frame becomes current and the first frame column shown.
    void goToFrame(int frame);
    // «Воспроизвести выделение»: the selected frames only, looped while «Зациклить» is ticked.
    void playSelection();
    // The player from `frame` to the end (a double click on the frame's number).
    void playFrom(int frame);

signals:
    // The preview's "Показать на сцене" was ticked: the scene window should come up.
    void sceneWanted();
    // «Правка» → «История»: the list of steps should come up.
    void historyWanted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Asks about unsaved changes first, unless the program is closing and has asked already.
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    // Lays the grid out for the effect held and paints every cell.
    void layoutGrid();
    // Paints a block of cells again from the effect.
    void repaintBlock(const FrameBlock& block);
    // The last cell of a block (its last channel and frame) becomes current, as after any
    // painting pass over the grid.
    void endOn(const FrameBlock& block);
    // The grid takes the new count and paints the frames that hold other values now.
    void onFramesChanged(int before, int after, int firstMoved);
    void onLoaded();
    void showCaption();
    void showLock(bool locked);
    // «Отменить» and «Повторить» name the steps they would take, and rest while locked.
    void showUndoRedo();
    // Scrolls a block an undo or redo changed into view and selects it.
    void showStepped(const FrameBlock& b);
    FrameBlock selection() const;
    void applyToSelection(bool (EffectDocument::*edit)(const FrameBlock&));
    void onGridPress(Qt::MouseButton button, int row, int col);
    // Enables the palette and the modifying buttons and menu items for the effect's gradations
    // and the lock.
    void updateAvailability();
    void setProgressMaximum();
    void connectPatternTools();
    void updatePatternAvailability(bool editable);
    void connectComposingTools();
    void updateComposingAvailability(bool editable);
    // The frame numbers' face and thinning for the frame columns' width.
    void fitFrameNumbers();

    MainModule& m_state;
    Prompts& m_prompts;
    SceneProvider m_scene;
    EffectDocument m_doc;
    EffectCells m_cells;
    FrameClipboard m_clip;
    CellBlock m_block;
    Blend m_paletteBlend = Blend::Replace;
    int m_zoom = 0; // steps in or out from the frame columns' design width
    PreviewPanel* m_panel = nullptr;
    bool m_selectMode = false;
    EffEditorUi m_ui;
    EffectMaster* m_master = nullptr;
    const MusicDocument* m_music = nullptr;
    QPointer<AddFrames> m_addFrames;
};
