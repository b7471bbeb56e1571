#pragma once

#include "Twips.h"

#include <QFrame>
#include <QRect>
#include <QString>
#include <QWidget>

// Names a control that a layout places.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Names a control and puts it where the window's design has it, in pixels.
template <typename W> W* placed(W* widget, const QString& name, QRect where) {
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}

// The same with the design's place in twips.
template <typename W> W* placed(W* widget, const char* name, int x, int y, int w, int h) {
    return placed(widget, QLatin1String(name), twipsRect(x, y, w, h));
}

// A line of the design (`shape` is QFrame::HLine or QFrame::VLine), named and placed in twips.
inline QFrame* placedLine(QWidget* parent, const char* name, const QRect& twipsBox,
                          QFrame::Shape shape, QFrame::Shadow shadow) {
    auto* line = placed(new QFrame(parent), name, twipsBox.x(), twipsBox.y(), twipsBox.width(),
                        twipsBox.height());
    line->setFrameShape(shape);
    line->setFrameShadow(shadow);
    return line;
}
