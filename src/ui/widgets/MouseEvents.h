#pragma once

#include <QMouseEvent>

// The event as the mouse event it is, or nullptr: an event filter sees every kind of event, and
// only presses, double clicks, moves and releases are mouse events.
inline const QMouseEvent* asMouseEvent(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event);
    default:
        return nullptr;
    }
}
