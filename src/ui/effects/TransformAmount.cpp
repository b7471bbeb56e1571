/*
 * Asks for one whole number within given limits and passes it to a callback on «OK»; the other
 * ways of closing leave the callback uncalled.
 */
#include "TransformAmount.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TransformAmount::TransformAmount(const QString& title, const QString& label, int low, int high,
                                 int value, Apply apply, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TransformAmount"));
    setWindowTitle(title);
    // The dialog deletes itself on closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    top->addLayout(form);
    m_value = new QSpinBox(this);
    m_value->setObjectName(QStringLiteral("valueBox"));
    // The range goes first: a new QSpinBox allows 0 to 99, so a value of 150 set before it would
    // be cut to 99.
    m_value->setRange(low, high);
    m_value->setValue(value);
    form->addRow(label, m_value);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    // The callback moves into the connection and lives as long as the dialog does.
    connect(ok, &QPushButton::clicked, this, [this, apply = std::move(apply)] {
        apply(m_value->value());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
