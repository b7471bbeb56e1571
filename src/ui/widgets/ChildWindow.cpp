#include "ChildWindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace {
QWidget& frameOf(QWidget& window) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    return frame ? static_cast<QWidget&>(*frame) : window;
}
} // namespace

bool hideInsteadOfClose(QWidget& window, QCloseEvent* event, bool appClosing) {
    if (appClosing) {
        event->accept();
        return false;
    }
    event->ignore();
    frameOf(window).hide();
    return true;
}

void showChildWindow(QWidget& window) {
    QWidget& frame = frameOf(window);
    frame.show();
    // Showing the frame does not bring back a window that was itself hidden, so both are shown.
    window.show();
    frame.raise();
    frame.activateWindow();
}
