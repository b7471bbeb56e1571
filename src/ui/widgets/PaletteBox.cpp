/*
 * Paints the label as usual and, when it is disabled, covers it with a partly transparent wash and
 * a diagonal line, so the colour still shows faintly.
 */
#include "PaletteBox.h"

#include <QPainter>

void PaletteBox::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (isEnabled()) {
        return;
    }
    QPainter p(this);
    QColor wash = palette().color(QPalette::Disabled, QPalette::Button);
    wash.setAlpha(170);
    p.fillRect(rect(), wash);
    p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawLine(rect().bottomLeft(), rect().topRight());
}
