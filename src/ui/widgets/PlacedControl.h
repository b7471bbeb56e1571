#pragma once

#include <QRect>
#include <QString>

// Names a control and puts it where the window's design has it.
template <typename W> W* placed(W* widget, const QString& name, QRect where) {
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}
