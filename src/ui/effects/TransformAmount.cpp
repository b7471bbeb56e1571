#include "TransformAmount.h"

#include "ControlBuilders.h"
#include "TitleRoom.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The box takes any number of this many digits, so that one out of range is shown as typed and
// named, never silently put back to the last good one.
constexpr int Typed = 9999999;
} // namespace

TransformAmount::TransformAmount(const QString& title, const QString& label, int low, int high,
                                 int value, Apply apply, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_label(label),
      m_low(low), m_high(high) {
    setObjectName(QStringLiteral("TransformAmount"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    top->addLayout(form);
    m_value = spinBox(this, "valueBox", std::min(low, 0), std::max(high, Typed));
    m_value->setValue(value);
    m_value->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    form->addRow(label, m_value);
    m_problem = problemLabel(this);
    m_problem->hide();
    top->addWidget(m_problem);
    QPushButton* cancel = nullptr;
    top->addLayout(okCancelRow(this, &m_ok, &cancel));
    // The window manager shows the title whole only in a window wide enough for it.
    const QMargins margins = top->contentsMargins();
    top->addItem(new QSpacerItem(widthForTitle(*this, title) - margins.left() - margins.right(), 0,
                                 QSizePolicy::Minimum, QSizePolicy::Fixed));
    // The box's own signal waits for a number; an emptied field is named at once.
    connect(m_value->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            &TransformAmount::check);
    connect(m_value, &QSpinBox::valueChanged, this, &TransformAmount::check);
    connect(m_ok, &QPushButton::clicked, this, [this, apply = std::move(apply)] {
        if (!problem().isEmpty()) {
            return;
        }
        apply(m_value->value());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    check();
}

QString TransformAmount::problem() const {
    QString what = m_label;
    if (what.endsWith(u':')) {
        what.chop(1);
    }
    if (!m_value->hasAcceptableInput()) {
        return QStringLiteral("%1: нужно целое число от %2 до %3").arg(what).arg(m_low).arg(m_high);
    }
    const int v = m_value->value();
    if (v < m_low || v > m_high) {
        return QStringLiteral("%1: допустимо от %2 до %3").arg(what).arg(m_low).arg(m_high);
    }
    return {};
}

void TransformAmount::check() {
    const QString text = problem();
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
    m_ok->setEnabled(text.isEmpty());
}
