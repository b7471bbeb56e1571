#pragma once

#include "Placed.h"

#include <QAnyStringView>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSpinBox>

// The controls several windows build alike.

// A button of type B (QPushButton, QToolButton) that shows a picture and says in its tip what it
// does, named and placed in pixels.
template <typename B>
B* pictureButton(QWidget* parent, QAnyStringView name, QAnyStringView tip, const QIcon& icon,
                 const QRect& place) {
    B* button = placed(new B(parent), name.toString(), place);
    button->setToolTip(tip.toString());
    button->setIcon(icon);
    return button;
}

// A label named and placed in pixels.
inline QLabel* placedLabel(QWidget* parent, const char* name, const QRect& place,
                           const QString& text = {}) {
    return placed(new QLabel(text, parent), QLatin1String(name), place);
}

// A spin box of `first`..`last`, going by `step`, named for a layout to place.
inline QSpinBox* spinBox(QWidget* parent, const char* name, int first, int last, int step = 1) {
    QSpinBox* box = named(new QSpinBox(parent), name);
    box->setRange(first, last);
    box->setSingleStep(step);
    return box;
}

// The line under a dialog's fields that names what is wrong with them, in red.
inline QLabel* problemLabel(QWidget* dialog) {
    QLabel* label = named(new QLabel(dialog), "problemLabel");
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    return label;
}

// A dialog's «OK» (the default) and «Отмена» at the right of a row, handed back in `ok` and
// `cancel`.
inline QHBoxLayout* okCancelRow(QWidget* dialog, QPushButton** ok, QPushButton** cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    *ok = named(new QPushButton(QStringLiteral("OK"), dialog), "OKButton");
    (*ok)->setDefault(true);
    *cancel = named(new QPushButton(QStringLiteral("Отмена"), dialog), "CancelButton");
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}
