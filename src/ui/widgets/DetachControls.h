#pragma once

#include <QObject>

// While a window is being freed its controls outlive the window's own part: the base dialog still
// hides itself then, and an editable box settles its typed entry as the focus leaves. Called first
// in a window's destructor, this keeps those last signals from reaching the half-freed window.
inline void detachControls(QObject& window) {
    for (QObject* control : window.findChildren<QObject*>()) {
        QObject::disconnect(control, nullptr, &window, nullptr);
    }
}
