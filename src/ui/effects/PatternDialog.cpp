#include "PatternDialog.h"

#include "ControlBuilders.h"
#include "Indicators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int PreviewFrames = 48; // the first frames of the block are enough to see the rule
constexpr int CellSize = 9;       // pixels
// The fields take numbers of this many digits, so that one out of range is shown as typed and
// named in the red line, never silently put back to the last good one.
constexpr int Typed = 99999;

long long boxValue(const QWidget* box, const PatternField& f) {
    if (const auto* c = qobject_cast<const QCheckBox*>(box)) {
        return c->isChecked();
    }
    if (const auto* d = qobject_cast<const QDoubleSpinBox*>(box)) {
        // A seed out of range is named by refresh; it is never handed on.
        return d->value() > static_cast<double>(f.high) ? 0 : static_cast<long long>(d->value());
    }
    return static_cast<const QSpinBox*>(box)->value();
}

void setBoxValue(QWidget* box, long long v) {
    if (auto* c = qobject_cast<QCheckBox*>(box)) {
        c->setChecked(v != 0);
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) {
        d->setValue(static_cast<double>(v));
    } else {
        static_cast<QSpinBox*>(box)->setValue(static_cast<int>(v));
    }
}

} // namespace

PatternPreview::PatternPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("preview"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Keeps a copy, so the caller's scratch effect may go away. update() just queues the painting, and
// several calls in a row can end in one repaint.
void PatternPreview::setCells(const Effect& cells, int lamps) {
    m_cells = cells;
    m_lamps = lamps;
    update();
}

// The size does not depend on the block: 48 frames of 9 pixels plus 1 for the closing grid line
// make 433 pixels across. Shorter blocks leave the rest in the background grey.
QSize PatternPreview::sizeHint() const {
    return {PreviewFrames * CellSize + 1, Effect::Channels * CellSize + 1};
}

void PatternPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    for (int lamp = 0; lamp < m_lamps; ++lamp) {
        for (int f = 0; f < m_cells.FrameCount(); ++f) {
            // Each cell fills 8 of its 9 pixels, and the background left between them forms the
            // grid lines: cell 0 covers pixels 1 to 8, and the line before cell 1 is pixel 9.
            p.fillRect(f * CellSize + 1, lamp * CellSize + 1, CellSize - 1, CellSize - 1,
                       indicatorColor(valueAt(lamp, f), GreyRule::Editor));
        }
    }
}

PatternDialog::PatternDialog(const Effect& effect, const FrameBlock& block,
                             const PatternParams& start, Apply apply, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_block(block),
      m_graded(effect.IsController()), m_apply(std::move(apply)) {
    setObjectName(QStringLiteral("PatternDialog"));
    setWindowTitle(QStringLiteral("Узор"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    m_form = new QFormLayout;
    columns->addLayout(m_form);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kindBox"));
    for (int k = 0; k < PatternKindCount; ++k) {
        m_kind->addItem(patternName(k));
    }
    m_form->addRow(QStringLiteral("Узор:"), m_kind);
    m_level = spin("levelBox", QString::fromUtf8(PatternLevel.label), int(PatternLevel.low),
                   int(PatternLevel.high));
    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("directionBox"));
    m_direction->addItems({QStringLiteral("вниз"), QStringLiteral("вверх")});
    m_form->addRow(QStringLiteral("Направление:"), m_direction);
    for (int k = 0; k < PatternKindCount; ++k) {
        m_fields.push_back(patternFields(k));
        std::vector<QWidget*>& boxes = m_boxes.emplace_back();
        for (const PatternField& f : m_fields.back()) {
            boxes.push_back(field(f));
        }
    }
    m_blend = new QComboBox(this);
    m_blend->setObjectName(QStringLiteral("blendBox"));
    for (int k = 0; k < BlendCount; ++k) {
        m_blend->addItem(blendName(Blend(k)));
    }
    m_form->addRow(QStringLiteral("Наложение:"), m_blend);

    m_preview = new PatternPreview(this);
    columns->addWidget(m_preview, 0, Qt::AlignTop);
    m_problem = problemLabel(this);
    top->addWidget(m_problem);
    QPushButton* cancel = nullptr;
    top->addLayout(okCancelRow(this, &m_ok, &cancel));

    connect(m_kind, &QComboBox::currentIndexChanged, this, &PatternDialog::switchKind);
    connect(m_blend, &QComboBox::currentIndexChanged, this, &PatternDialog::refresh);
    connect(m_direction, &QComboBox::currentIndexChanged, this, &PatternDialog::refresh);
    connect(m_ok, &QPushButton::clicked, this, &PatternDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setParams(start);
}

QSpinBox* PatternDialog::spin(const char* name, const QString& label, int low, int high) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QLatin1String(name));
    s->setRange(std::min(low, 0), std::max(high, Typed));
    m_form->addRow(label, s);
    connect(s, &QSpinBox::valueChanged, this, &PatternDialog::refresh);
    // An emptied field holds no number: it is named, and OK waits for one.
    connect(s->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &PatternDialog::refresh);
    return s;
}

QCheckBox* PatternDialog::check(const char* name, const QString& text) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QLatin1String(name));
    m_form->addRow(QString(), c);
    connect(c, &QCheckBox::toggled, this, &PatternDialog::refresh);
    return c;
}

QDoubleSpinBox* PatternDialog::seed(const char* name, const QString& label, double high) {
    auto* s = new QDoubleSpinBox(this);
    s->setObjectName(QLatin1String(name));
    s->setDecimals(0);
    s->setRange(0, high * 10);
    m_form->addRow(label, s);
    connect(s, &QDoubleSpinBox::valueChanged, this, &PatternDialog::refresh);
    connect(s->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &PatternDialog::refresh);
    return s;
}

QWidget* PatternDialog::field(const PatternField& f) {
    const QByteArray name = QByteArray(f.key) + "Box";
    const QString label = QString::fromUtf8(f.label);
    switch (f.type) {
    case PatternField::Type::Switch:
        return check(name.constData(), label);
    case PatternField::Type::Seed:
        return seed(name.constData(), label, static_cast<double>(f.high));
    case PatternField::Type::Number:
        break;
    }
    QSpinBox* s = spin(name.constData(), label, f.zeroText ? 0 : int(f.low), int(f.high));
    if (f.zeroText) {
        s->setSpecialValueText(QString::fromUtf8(f.zeroText));
    }
    return s;
}

PatternParams PatternDialog::params() const {
    PatternParams p;
    p.kind = m_kind->currentIndex();
    p.level = m_level->value();
    p.up = m_direction->currentIndex() == 1;
    for (int k = 0; k < PatternKindCount; ++k) {
        for (size_t i = 0; i < m_boxes[size_t(k)].size(); ++i) {
            setPatternValue(p, k, int(i), boxValue(m_boxes[size_t(k)][i], m_fields[size_t(k)][i]));
        }
    }
    p.blend = Blend(m_blend->currentIndex());
    return p;
}

KindLooks PatternDialog::looks() const {
    KindLooks looks = m_looks;
    looks[static_cast<size_t>(m_shownKind)] = {m_level->value(), m_direction->currentIndex() == 1};
    return looks;
}

void PatternDialog::setLooks(const KindLooks& looks) {
    m_looks = looks;
    const KindLook& look = m_looks[static_cast<size_t>(m_shownKind)];
    m_filling = true;
    m_level->setValue(look.level);
    m_direction->setCurrentIndex(look.up ? 1 : 0);
    m_filling = false;
    refresh();
}

void PatternDialog::switchKind() {
    if (m_filling) {
        return;
    }
    m_looks = looks();
    m_shownKind = m_kind->currentIndex();
    setLooks(m_looks);
}

QString PatternDialog::emptyField() const {
    for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>()) {
        if (box->isVisibleTo(this) && box->isEnabled() && !box->hasAcceptableInput()) {
            auto* label = qobject_cast<QLabel*>(m_form->labelForField(box));
            QString name = label ? label->text() : QString();
            if (name.endsWith(u':')) {
                name.chop(1);
            }
            return QStringLiteral("%1: нужно число").arg(name);
        }
    }
    return {};
}

void PatternDialog::setParams(const PatternParams& p) {
    // One preview for the whole change, not one for every field.
    m_filling = true;
    m_kind->setCurrentIndex(p.kind);
    m_level->setValue(p.level);
    m_direction->setCurrentIndex(p.up ? 1 : 0);
    for (int k = 0; k < PatternKindCount; ++k) {
        for (size_t i = 0; i < m_boxes[size_t(k)].size(); ++i) {
            setBoxValue(m_boxes[size_t(k)][i], patternValue(p, k, int(i)));
        }
    }
    m_blend->setCurrentIndex(static_cast<int>(p.blend));
    m_shownKind = p.kind;
    m_looks[static_cast<size_t>(p.kind)] = {p.level, p.up};
    m_filling = false;
    refresh();
}

void PatternDialog::showFields(const PatternParams& p) {
    m_form->setRowVisible(m_direction, patternHasDirection(p.kind));
    for (int k = 0; k < PatternKindCount; ++k) {
        const std::vector<PatternField>& fields = m_fields[size_t(k)];
        for (size_t i = 0; i < fields.size(); ++i) {
            QWidget* box = m_boxes[size_t(k)][i];
            m_form->setRowVisible(box, k == p.kind);
            if (!fields[i].offWith) {
                continue;
            }
            const auto by = std::find_if(fields.begin(), fields.end(), [&](const auto& f) {
                return qstrcmp(f.key, fields[i].offWith) == 0;
            });
            box->setEnabled(by == fields.end() ||
                            patternValue(p, k, int(by - fields.begin())) == 0);
        }
    }
}

QString PatternDialog::seedProblem(int kind) const {
    const std::vector<PatternField>& fields = m_fields[size_t(kind)];
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto* seed = qobject_cast<const QDoubleSpinBox*>(m_boxes[size_t(kind)][i]);
        if (seed && seed->value() > static_cast<double>(fields[i].high)) {
            return outsideRange(fields[i]).text;
        }
    }
    return {};
}

void PatternDialog::refresh() {
    if (m_filling) {
        return;
    }
    const PatternParams p = params();
    const auto kind = p.kind;
    showFields(p);
    // On/off lamps light at full brightness whatever the level says.
    m_level->setEnabled(m_graded);
    QString problem = emptyField();
    if (problem.isEmpty()) {
        problem = seedProblem(kind);
    }

    const int lamps = m_block.lastChannel - m_block.firstChannel + 1;
    if (problem.isEmpty()) {
        problem = patternProblem(p, lamps);
    }
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_ok->setEnabled(problem.isEmpty() && !m_block.empty());
    const int frames = std::min(PreviewFrames, m_block.lastFrame - m_block.firstFrame + 1);
    Effect cells(m_graded ? 3 : 1, static_cast<int16_t>(std::max(frames, 0)));
    if (problem.isEmpty() && !m_block.empty()) {
        writePattern(cells, {1, lamps, 1, frames}, p);
    }
    m_preview->setCells(cells, std::max(lamps, 0));
}

void PatternDialog::confirm() {
    if (!m_ok->isEnabled()) {
        return;
    }
    // Handed over before accept(), which closes the dialog and so sets off its deletion.
    m_apply(params());
    accept();
}
