#pragma once

#include "Twips.h"

#include <QRect>
#include <QString>
#include <QWidget>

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
