#pragma once

#include "Twips.h"

#include <QWidget>

// Names a control and puts it where the window's design has it (in twips).
template <typename W> W* placed(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twipsRect(x, y, w, h));
    return widget;
}
