/*
 * Draws two standard icons in code at size 16 and passes other requests on to QProxyStyle.
 * standardIcon picks a paint function by the requested pixmap and hands it to Artwork::drawnIcon;
 * the functions place their marks as fractions of the rectangle they are given.
 */
#include "StartStyle.h"

#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Ink(40, 40, 40);

// Two chevrons pointing right.
void paintOverflow(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Ink, 1.2));
    // At a width of 16 the chevrons span 4 to 7.52 and 8.48 to 12, so they stay apart and centred.
    for (const qreal x : {0.25, 0.53}) {
        QPainterPath mark;
        mark.moveTo(r.width() * x, r.height() * 0.28);
        mark.lineTo(r.width() * (x + 0.22), r.height() * 0.5);
        mark.lineTo(r.width() * x, r.height() * 0.72);
        p.drawPath(mark);
    }
}

// A window's outline with its title bar.
void paintMaximize(QPainter& p, const QRectF& r) {
    const QRectF window =
        r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
    p.setPen(QPen(Ink, 1));
    p.drawRect(window);
    p.fillRect(QRectF(window.topLeft(), QSizeF(window.width(), 2)), Ink);
}

} // namespace

QIcon StartStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
        return Artwork::drawnIcon(16, paintOverflow);
    case SP_TitleBarMaxButton:
        return Artwork::drawnIcon(16, paintMaximize);
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}
