#pragma once

#include "EffEditorUi.h"
#include "Effect.h"
#include "EffectCells.h"
#include "EffectTools.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

struct MainModule;
class Prompts;
class SceneTarget;
class EffectMaster;
class AddFrames;

// The effects editor: one effect as a grid of channels by frames, with its tools and preview.
// Rows of the grid are channels (row 1 is channel 1), columns are frames (column 1 is frame 1).
class EffEditor : public QMainWindow {
    Q_OBJECT
public:
    // `scene` hands out the scene editor (creating it when first used) for "show on scene".
    using SceneProvider = std::function<SceneTarget&()>;

    EffEditor(MainModule& state, Prompts& prompts, SceneProvider scene, QWidget* parent = nullptr);

    MainModule& state() const { return m_state; }
    // The effect being edited; the preview reads it live.
    const Effect& effect() const { return m_effect; }
    CellGrid* grid() const { return m_ui.MSFlexGrid1; }
    const PreviewControls& preview() const { return m_ui.preview; }
    SceneTarget& scene() const { return m_scene(); }
    const FrameClipboard& clipboard() const { return m_clip; }
    bool SelectMode() const { return m_selectMode; }
    bool EditLocked() const { return m_locked; }
    bool ShowValues() const { return m_cells.ShowValues; }

    // A new, all dark effect of a type and a length; the caption and the clipboard stay.
    void NewEffect(uint8_t EffType, int16_t FramesNum);
    // Appends dark frames at the end; refuses when the effect would pass 32000 frames.
    void AddNewFrames(int16_t NewFrames);

    void openEffect();
    void saveEffect();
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectControls();
    // Lays the grid out for the effect held and paints every cell.
    void layoutGrid();
    // Repaints one cell of the grid from the effect.
    void DrawCell(int channel, int frame);
    // Repaints a block; the last cell painted (its last channel and frame) becomes current, as
    // after any painting pass over the grid.
    void paintBlock(const FrameBlock& block);
    FrameBlock selection() const;
    void applyToSelection(const std::function<void(Effect&, const FrameBlock&)>& tool);
    void onGridPress(Qt::MouseButton button, int row, int col);
    // Enables the palette and the modifying buttons and menu items for the effect's gradations
    // and the lock.
    void updateAvailability();
    void setProgressMaximum();

    MainModule& m_state;
    Prompts& m_prompts;
    SceneProvider m_scene;
    Effect m_effect;
    bool m_hasEffect = false;
    EffectCells m_cells{m_effect};
    FrameClipboard m_clip;
    bool m_selectMode = false;
    bool m_locked = false;
    EffEditorUi m_ui;
    EffectMaster* m_master = nullptr;
    QPointer<AddFrames> m_addFrames;
};
