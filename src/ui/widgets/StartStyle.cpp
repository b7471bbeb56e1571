#include "StartStyle.h"

#include "Artwork.h"
#include "PictureFile.h"

#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace {

const QColor Ink(40, 40, 40);

// Fusion's frame of a group box: the picture it stretches between its 6-pixel corners, and the
// room it leaves above the frame (a title's, or a few pixels with none).
const QString FusionGroupFrame =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
constexpr int GroupFrameCorner = 6;
constexpr int GroupFrameGap = 3;

// Two chevrons pointing right.
void paintOverflow(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Ink, 1.2));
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

void StartStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameGroupBox && paintGroupFrame(option, painter, widget)) {
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool StartStyle::paintGroupFrame(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    // Read at the first group box, and kept with the style, which the application ends.
    if (!m_groupFrame) {
        m_groupFrame = QPixmap::fromImage(readPictureFile(FusionGroupFrame).picture);
    }
    const QPixmap& frame = *m_groupFrame;
    if (frame.isNull()) {
        return false;
    }
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const bool bare = box && !box->isCheckable() && box->title().isEmpty();
    const int above =
        bare ? GroupFrameGap
             : std::max(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                   GroupFrameGap;
    const QMargins corners(GroupFrameCorner, GroupFrameCorner, GroupFrameCorner, GroupFrameCorner);
    qDrawBorderPixmap(painter, option->rect.adjusted(0, above, 0, 0), corners, frame);
    return true;
}
