#include "ChildWindow.h"

#include "IndicatorBox.h"
#include "Twips.h"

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
    window.show();
    frame.raise();
    frame.activateWindow();
}

std::array<QLabel*, 16> indicatorBoxes(QWidget* parent, int x, int width,
                                       const QStringList& names) {
    std::array<QLabel*, 16> boxes{};
    for (int k = 0; k < 16; ++k) {
        auto* box = new IndicatorBox(k + 1, parent, &names);
        box->setObjectName(QStringLiteral("Picture1_%1").arg(k));
        box->setGeometry(twipsRect(x, 120 * k, width, 135));
        boxes[k] = box;
    }
    return boxes;
}
