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
constexpr double MaxSeed = 4294967295.0;
} // namespace

PatternPreview::PatternPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("preview"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PatternPreview::setCells(const Effect& cells, int lamps) {
    m_cells = cells;
    m_lamps = lamps;
    update();
}

QSize PatternPreview::sizeHint() const {
    return {PreviewFrames * CellSize + 1, Effect::Channels * CellSize + 1};
}

void PatternPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    for (int lamp = 0; lamp < m_lamps; ++lamp) {
        for (int f = 0; f < m_cells.FrameCount(); ++f) {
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
        m_kind->addItem(patternName(PatternKind(k)));
    }
    m_form->addRow(QStringLiteral("Узор:"), m_kind);
    using namespace PatternLimits;
    m_level = spin("levelBox", QStringLiteral("Яркость:"), Level.low, Level.high);
    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("directionBox"));
    m_direction->addItems({QStringLiteral("вниз"), QStringLiteral("вверх")});
    m_form->addRow(QStringLiteral("Направление:"), m_direction);
    m_width = spin("widthBox", QStringLiteral("Ширина, ламп:"), Width.low, Width.high);
    m_step = spin("stepBox", QStringLiteral("Шаг, кадров:"), Step.low, Step.high);
    m_spacing = spin("spacingBox", QStringLiteral("Промежуток, ламп:"), 0, MaxSpacing);
    m_spacing->setSpecialValueText(QStringLiteral("один огонь"));
    m_bounce = check("bounceBox", QStringLiteral("туда и обратно"));
    m_length = spin("lengthBox", QStringLiteral("Длина волны, ламп:"), 0, Length.high);
    m_length->setSpecialValueText(QStringLiteral("все лампы"));
    m_period = spin("periodBox", QStringLiteral("Период, кадров:"), Period.low, Period.high);
    m_density = spin("densityBox", QStringLiteral("Плотность, %:"), Density.low, Density.high);
    m_flash = spin("flashBox", QStringLiteral("Вспышка, кадров:"), Flash.low, Flash.high);
    m_seed = new QDoubleSpinBox(this);
    m_seed->setObjectName(QStringLiteral("seedBox"));
    m_seed->setDecimals(0);
    m_seed->setRange(0, MaxSeed * 10);
    m_form->addRow(QStringLiteral("Начальное число:"), m_seed);
    m_on = spin("onBox", QStringLiteral("Горит, кадров:"), On.low, On.high);
    m_off = spin("offBox", QStringLiteral("Не горит, кадров:"), Off.low, Off.high);
    m_alternate = check("alternateBox", QStringLiteral("вразбежку"));
    m_fillStep = spin("fillStepBox", QStringLiteral("Шаг, кадров:"), Step.low, Step.high);
    m_clear = check("clearBox", QStringLiteral("и гасить"));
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
    connect(m_seed->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            &PatternDialog::refresh);
    connect(m_direction, &QComboBox::currentIndexChanged, this, &PatternDialog::refresh);
    connect(m_seed, &QDoubleSpinBox::valueChanged, this, &PatternDialog::refresh);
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

PatternParams PatternDialog::params() const {
    PatternParams p;
    p.kind = PatternKind(m_kind->currentIndex());
    p.level = m_level->value();
    p.up = m_direction->currentIndex() == 1;
    p.width = m_width->value();
    p.step = m_step->value();
    p.spacing = m_spacing->value();
    p.bounce = m_bounce->isChecked();
    p.length = m_length->value();
    p.period = m_period->value();
    p.density = m_density->value();
    p.flash = m_flash->value();
    // A seed out of range is named by refresh; it is never handed on.
    p.seed = m_seed->value() > MaxSeed ? 0 : static_cast<uint32_t>(m_seed->value());
    p.on = m_on->value();
    p.off = m_off->value();
    p.alternate = m_alternate->isChecked();
    p.fillStep = m_fillStep->value();
    p.clear = m_clear->isChecked();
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
    m_shownKind = PatternKind(m_kind->currentIndex());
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
    m_kind->setCurrentIndex(static_cast<int>(p.kind));
    m_level->setValue(p.level);
    m_direction->setCurrentIndex(p.up ? 1 : 0);
    m_width->setValue(p.width);
    m_step->setValue(p.step);
    m_spacing->setValue(p.spacing);
    m_bounce->setChecked(p.bounce);
    m_length->setValue(p.length);
    m_period->setValue(p.period);
    m_density->setValue(p.density);
    m_flash->setValue(p.flash);
    m_seed->setValue(p.seed);
    m_on->setValue(p.on);
    m_off->setValue(p.off);
    m_alternate->setChecked(p.alternate);
    m_fillStep->setValue(p.fillStep);
    m_clear->setChecked(p.clear);
    m_blend->setCurrentIndex(static_cast<int>(p.blend));
    m_shownKind = p.kind;
    m_looks[static_cast<size_t>(p.kind)] = {p.level, p.up};
    m_filling = false;
    refresh();
}

void PatternDialog::refresh() {
    if (m_filling) {
        return;
    }
    const PatternParams p = params();
    const auto kind = p.kind;
    const auto showRow = [this](QWidget* field, bool on) { m_form->setRowVisible(field, on); };
    showRow(m_direction, patternHasDirection(kind));
    for (QWidget* w : {static_cast<QWidget*>(m_width), static_cast<QWidget*>(m_step),
                       static_cast<QWidget*>(m_spacing), static_cast<QWidget*>(m_bounce)}) {
        showRow(w, kind == PatternKind::Chase);
    }
    showRow(m_length, kind == PatternKind::Wave);
    showRow(m_period, kind == PatternKind::Wave);
    for (QWidget* w : {static_cast<QWidget*>(m_density), static_cast<QWidget*>(m_flash),
                       static_cast<QWidget*>(m_seed)}) {
        showRow(w, kind == PatternKind::Twinkle);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_on), static_cast<QWidget*>(m_off),
                       static_cast<QWidget*>(m_alternate)}) {
        showRow(w, kind == PatternKind::Strobe);
    }
    showRow(m_fillStep, kind == PatternKind::Fill);
    showRow(m_clear, kind == PatternKind::Fill);
    // On/off lamps light at full brightness whatever the level says.
    m_level->setEnabled(m_graded);
    m_spacing->setEnabled(!p.bounce);

    const int lamps = m_block.lastChannel - m_block.firstChannel + 1;
    QString problem = emptyField();
    if (problem.isEmpty() && kind == PatternKind::Twinkle && m_seed->value() > MaxSeed) {
        problem = QStringLiteral("Начальное число: допустимо от 0 до 4294967295");
    }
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
    m_apply(params());
    accept();
}
