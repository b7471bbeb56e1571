#pragma once

#include "Effect.h"
#include "EffectTools.h"
#include "Patterns.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSpinBox;

// A small grid of the cells a pattern will write, in the editor's greys.
class PatternPreview : public QWidget {
public:
    explicit PatternPreview(QWidget* parent = nullptr);
    void setCells(const Effect& cells, int lamps);
    QSize sizeHint() const override;
    // The value drawn at a lamp (0-based, channel order) and a frame (0-based).
    uint8_t valueAt(int lamp, int frame) const { return m_cells.value(lamp + 1, frame + 1); }
    int frames() const { return m_cells.FrameCount(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Effect m_cells;
    int m_lamps = 0;
};

// «Узор»: the kind of pattern, its parameters and a preview of the block as it will be. «OK»
// hands the parameters on; «Отмена» closes and changes nothing.
class PatternDialog : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(const PatternParams&)>;

    // `block` is where the pattern will go in `effect`; `start` the parameters to show first.
    PatternDialog(const Effect& effect, const FrameBlock& block, const PatternParams& start,
                  Apply apply, QWidget* parent = nullptr);

    PatternParams params() const;
    void setParams(const PatternParams& p);
    // Each kind's level and direction, the shown kind's as the fields hold them.
    KindLooks looks() const;
    void setLooks(const KindLooks& looks);
    const PatternPreview& preview() const { return *m_preview; }

private:
    QSpinBox* spin(const char* name, const QString& label, int low, int high);
    QCheckBox* check(const char* name, const QString& text);
    // Shows the rows of the chosen kind and draws the preview anew.
    void refresh();
    void confirm();
    // The shown kind's level and direction are kept, and the new kind's come back.
    void switchKind();
    // A field that holds no number, named by its label; empty when every shown field holds one.
    QString emptyField() const;

    FrameBlock m_block;
    bool m_graded;
    Apply m_apply;
    bool m_filling = false;
    KindLooks m_looks{};
    PatternKind m_shownKind = PatternKind::Chase;
    QComboBox* m_blend = nullptr;
    QFormLayout* m_form = nullptr;
    QComboBox* m_kind = nullptr;
    QSpinBox* m_level = nullptr;
    QComboBox* m_direction = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_step = nullptr;
    QSpinBox* m_spacing = nullptr;
    QCheckBox* m_bounce = nullptr;
    QSpinBox* m_length = nullptr;
    QSpinBox* m_period = nullptr;
    QSpinBox* m_density = nullptr;
    QSpinBox* m_flash = nullptr;
    QDoubleSpinBox* m_seed = nullptr;
    QSpinBox* m_on = nullptr;
    QSpinBox* m_off = nullptr;
    QCheckBox* m_alternate = nullptr;
    QSpinBox* m_fillStep = nullptr;
    QCheckBox* m_clear = nullptr;
    PatternPreview* m_preview = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_ok = nullptr;
};
