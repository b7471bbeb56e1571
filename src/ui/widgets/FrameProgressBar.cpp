/*
 * Leaves the painting to Qt while the range has a length, and otherwise draws a changed copy of
 * the options, 0 of 1, so the bar's own range and value stay as they are.
 */
#include "FrameProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

void FrameProgressBar::paintEvent(QPaintEvent* event) {
    if (maximum() > minimum()) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.minimum = 0;
    option.maximum = 1;
    option.progress = 0;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}
