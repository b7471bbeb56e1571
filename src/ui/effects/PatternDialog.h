#pragma once

#include "Effect.h"
#include "EffectTools.h"
#include "PatternSettings.h"
#include "Patterns.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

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
    QDoubleSpinBox* seed(const char* name, const QString& label, double high);
    // The control of one of a kind's fields, put in the form.
    QWidget* field(const PatternField& f);
    // Shows the rows of the chosen kind and draws the preview anew.
    void refresh();
    // Shows the chosen kind's fields alone, those its switches make meaningless greyed.
    void showFields(const PatternParams& p);
    // A seed the dialog lets be typed beyond the range a seed has, named; empty when none is.
    QString seedProblem(int kind) const;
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
    int m_shownKind = 0;
    QComboBox* m_blend = nullptr;
    QFormLayout* m_form = nullptr;
    QComboBox* m_kind = nullptr;
    QSpinBox* m_level = nullptr;
    QComboBox* m_direction = nullptr;
    // Each kind's fields, in the order of its own; only the chosen kind's are shown.
    std::vector<std::vector<PatternField>> m_fields;
    std::vector<std::vector<QWidget*>> m_boxes;
    PatternPreview* m_preview = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_ok = nullptr;
};
