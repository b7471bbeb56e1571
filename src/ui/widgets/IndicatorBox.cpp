#include "IndicatorBox.h"

#include "ChannelNames.h"
#include "Twips.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

IndicatorBox::IndicatorBox(int channel, QWidget* parent, const QStringList* names)
    : QLabel(parent), m_channel(channel), m_names(names) {
    setAutoFillBackground(true);
    setToolTip(channel_names::title({}, channel));
}

bool IndicatorBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_names) {
        setToolTip(channel_names::title(*m_names, m_channel));
    }
    return QLabel::event(event);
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
