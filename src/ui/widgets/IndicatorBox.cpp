/*
 * Draws a border and a centred channel number over a background that Qt has already filled with
 * the palette's Window colour, so recolouring the palette is enough to change the box.
 */
#include "IndicatorBox.h"

#include <QPainter>

#include <algorithm>

IndicatorBox::IndicatorBox(int channel, QWidget* parent) : QLabel(parent), m_channel(channel) {
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Канал %1").arg(channel));
}

QColor IndicatorBox::digitColor(const QColor& fill) {
    return qGray(fill.rgb()) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

void IndicatorBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(borderColor());
    // A one-pixel outline reaches a pixel beyond its rectangle at the right and bottom, hence the
    // shrinking.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inside = rect().adjusted(1, 1, -1, -1);
    QFont digits(QStringLiteral("Arial Narrow"));
    digits.setPixelSize(std::max(5, inside.height() - 1));
    p.setFont(digits);
    p.setPen(digitColor(palette().color(QPalette::Window)));
    p.setClipRect(inside);
    p.drawText(inside, Qt::AlignCenter, QString::number(m_channel));
}
