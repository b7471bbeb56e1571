/*
 * Draws the program's icons in code, so that they need no image files, and loads the few pictures
 * that may lie in the program's folder. The painters take a painter and a rectangle; drawnIcon
 * runs them on a transparent pixmap to make the glyphs, while draw uses some of the same painters
 * for 32 pixel images. loadPicture reports a failed load, which leaves the choice of a substitute
 * to the caller.
 */
#include "Artwork.h"

#include <QFileInfo>
#include <QPainterPath>
#include <QPixmap>

namespace Artwork {

namespace {

const QColor Ink(40, 40, 40);
const QColor Green(30, 150, 60);
const QColor Red(200, 40, 40);
const QColor Gold(220, 170, 40);

void paintPlay(QPainter& p, const QRectF& r) {
    QPainterPath tri;
    tri.moveTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.15);
    tri.lineTo(r.left() + r.width() * 0.85, r.center().y());
    tri.lineTo(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.15);
    tri.closeSubpath();
    p.fillPath(tri, Green);
    p.setPen(QPen(Ink, 1));
    p.drawPath(tri);
}

void paintStop(QPainter& p, const QRectF& r) {
    // The inset is 22 percent on each side, so at 32 pixels the square runs from 7.04 to 24.96.
    const QRectF sq =
        r.adjusted(r.width() * 0.22, r.height() * 0.22, -r.width() * 0.22, -r.height() * 0.22);
    p.fillRect(sq, Red);
    p.setPen(QPen(Ink, 1));
    p.drawRect(sq);
}

// Both states share one body; an open lock has its shackle moved right and its left leg left out.
// At 32 pixels the shift is 5.76, which puts the right leg at x = 28.48, past the body's edge at
// 25.6.
void paintLock(QPainter& p, const QRectF& r, bool locked) {
    const QRectF body(r.left() + r.width() * 0.2, r.top() + r.height() * 0.45, r.width() * 0.6,
                      r.height() * 0.45);
    // The pen grows with the size, 3.2 at 32 pixels, but below 15 pixels it stays at 1.5 so the
    // shackle remains visible.
    QPen shackle(Ink, std::max(1.5, r.width() / 10));
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    const qreal shift = locked ? 0 : r.width() * 0.18;
    const QRectF arc(body.left() + body.width() * 0.15 + shift, r.top() + r.height() * 0.12,
                     body.width() * 0.7, body.height() * 0.9);
    // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // is the upper half of the ellipse.
    p.drawArc(arc, 0, 180 * 16);
    p.drawLine(QPointF(arc.right(), arc.center().y()), QPointF(arc.right(), body.top()));
    if (locked) {
        p.drawLine(QPointF(arc.left(), arc.center().y()), QPointF(arc.left(), body.top()));
    }
    // Painted after the shackle so that the body covers the lower ends of its legs.
    p.fillRect(body, locked ? Gold : Gold.lighter(130));
    p.setPen(QPen(Ink, 1));
    p.drawRect(body);
    p.fillRect(QRectF(body.center().x() - 1, body.center().y() - 2, 2, 4), Ink);
}

} // namespace

// The switch has no default: a new picture needs a case here and one in draw, or it gets an empty
// name and an image with nothing but its background.
QString fileName(RunTimePicture picture) {
    switch (picture) {
    case RunTimePicture::Play:
        return QStringLiteral("play.bmp");
    case RunTimePicture::Stop:
        return QStringLiteral("stop.bmp");
    case RunTimePicture::LockOpen:
        return QStringLiteral("secur02a.ico");
    case RunTimePicture::LockClosed:
        return QStringLiteral("secur02b.ico");
    }
    return {};
}

QImage draw(RunTimePicture picture) {
    const bool icon = picture == RunTimePicture::LockOpen || picture == RunTimePicture::LockClosed;
    // The locks get an alpha channel and a transparent ground; play and stop are opaque on a grey
    // ground.
    QImage image(32, 32, icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(icon ? QColor(Qt::transparent) : QColor(212, 208, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, 32, 32);
    switch (picture) {
    case RunTimePicture::Play:
        paintPlay(p, r);
        break;
    case RunTimePicture::Stop:
        paintStop(p, r);
        break;
    case RunTimePicture::LockOpen:
        paintLock(p, r, false);
        break;
    case RunTimePicture::LockClosed:
        paintLock(p, r, true);
        break;
    }
    return image;
}

QImage appIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below belong to a 64 by 64 square and are scaled to the wanted size. At size
    // 16 the factor is 0.25, so the 60 unit plate becomes 15 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(35, 38, 46));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(QColor(58, 63, 75));
    p.drawRoundedRect(QRectF(8, 44, 48, 12), 2, 2);
    const QColor lamps[5] = {Gold.lighter(120), QColor(255, 154, 60), Gold.lighter(120),
                             QColor(107, 111, 122), Gold.lighter(120)};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(lamps[i]);
        // The centres lie at x = 14, 24, 34, 44 and 54; with a radius of 3.5 there are 3 units
        // between neighbours.
        p.drawEllipse(QPointF(14 + 10 * i, 50), 3.5, 3.5);
    }
    p.setPen(QPen(Gold.lighter(120), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 5), QPointF(32, 10));
    p.drawLine(QPointF(14, 12), QPointF(18, 16));
    p.drawLine(QPointF(50, 12), QPointF(46, 16));
    p.drawLine(QPointF(7, 27), QPointF(12, 27));
    p.drawLine(QPointF(57, 27), QPointF(52, 27));
    p.setPen(QPen(QColor(201, 154, 28), 1.5));
    p.setBrush(QColor(255, 226, 122));
    p.drawEllipse(QPointF(32, 27), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(154, 160, 171));
    // The bulb reaches down to y = 40 and this base starts at 38, so it has to be painted after
    // the bulb to cover its lower edge.
    p.drawRoundedRect(QRectF(26, 38, 12, 5), 1, 1);
    return image;
}

QString picturePath(const QString& appFolder, RunTimePicture picture) {
    return appFolder + u'/' + fileName(picture);
}

// Returns nullopt when the file is absent or cannot be read as an image, so the caller can tell a
// failure from a picture and need not test the icon.
std::optional<QIcon> loadPicture(const QString& appFolder, RunTimePicture picture) {
    QPixmap pixmap;
    if (!pixmap.load(picturePath(appFolder, picture))) {
        return std::nullopt;
    }
    return QIcon(pixmap);
}

// `paint` gets a rectangle at the origin, and some painters rely on that. It is called before this
// function returns and is not kept, so a lambda may safely refer to local values.
QIcon drawnIcon(int size, const std::function<void(QPainter&, const QRectF&)>& paint) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0, 0, size, size));
    // The painter must let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pixmap);
}

QIcon playGlyph() {
    return drawnIcon(24, paintPlay);
}
QIcon stopGlyph() {
    return drawnIcon(24, paintStop);
}
QIcon pauseGlyph() {
    return drawnIcon(24, [](QPainter& p, const QRectF& r) {
        // The two bars mirror each other about the middle: at 24 pixels they cover 6 to 10.32 and
        // 13.68 to 18.
        p.fillRect(QRectF(r.width() * 0.25, r.height() * 0.2, r.width() * 0.18, r.height() * 0.6),
                   Ink);
        p.fillRect(QRectF(r.width() * 0.57, r.height() * 0.2, r.width() * 0.18, r.height() * 0.6),
                   Ink);
    });
}
QIcon loopGlyph() {
    return drawnIcon(24, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(Ink, 2));
        // The arc starts at 30 degrees and runs 300, which leaves a gap of 60 on the right. The
        // head below sits at the upper end of that gap, and its fixed pixel offsets fit the size
        // of 24 given here.
        p.drawArc(r.adjusted(4, 4, -4, -4), 30 * 16, 300 * 16);
        QPainterPath head;
        head.moveTo(r.right() - 3, r.top() + 5);
        head.lineTo(r.right() - 4, r.top() + 12);
        head.lineTo(r.right() - 10, r.top() + 8);
        head.closeSubpath();
        p.fillPath(head, Ink);
    });
}
QIcon openGlyph() {
    return drawnIcon(32, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Gold);
        p.drawRect(QRectF(r.width() * 0.12, r.height() * 0.3, r.width() * 0.76, r.height() * 0.5));
        p.setBrush(Gold.lighter(125));
        QPolygonF flap({QPointF(r.width() * 0.2, r.height() * 0.45),
                        QPointF(r.width() * 0.95, r.height() * 0.45),
                        QPointF(r.width() * 0.8, r.height() * 0.8),
                        QPointF(r.width() * 0.12, r.height() * 0.8)});
        // Drawn over the back of the folder, so the lighter flap hides its lower part.
        p.drawPolygon(flap);
    });
}
QIcon saveGlyph() {
    return drawnIcon(32, [](QPainter& p, const QRectF& r) {
        const QRectF disk = r.adjusted(5, 5, -5, -5);
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(60, 90, 170));
        p.drawRect(disk);
        p.fillRect(QRectF(disk.left() + 4, disk.top(), disk.width() - 8, disk.height() * 0.35),
                   QColor(220, 220, 220));
        // The height is cut by 1 so that the white label stops a pixel above the disk's lower edge
        // and leaves the outline visible.
        p.fillRect(QRectF(disk.left() + 3, disk.bottom() - disk.height() * 0.4, disk.width() - 6,
                          disk.height() * 0.4 - 1),
                   Qt::white);
    });
}
QIcon newGlyph() {
    return drawnIcon(32, [](QPainter& p, const QRectF& r) {
        const QRectF page = r.adjusted(8, 4, -8, -4);
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(page);
        p.setBrush(Gold);
        // The dot's centre is 2 pixels inside the page's right edge and its radius is 5, so it
        // sticks out by 3, into the 8 pixel margin.
        p.drawEllipse(QPointF(page.right() - 2, page.top() + 4), 5, 5);
    });
}
QIcon addGlyph() {
    return drawnIcon(32, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(Green, 5));
        p.drawLine(QPointF(r.center().x(), 6), QPointF(r.center().x(), r.bottom() - 6));
        p.drawLine(QPointF(6, r.center().y()), QPointF(r.right() - 6, r.center().y()));
    });
}
QIcon removeGlyph() {
    return drawnIcon(32, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(Red, 5));
        p.drawLine(QPointF(8, 8), QPointF(r.right() - 8, r.bottom() - 8));
        p.drawLine(QPointF(r.right() - 8, 8), QPointF(8, r.bottom() - 8));
    });
}
QIcon arrowGlyph(bool left) {
    return drawnIcon(24, [left](QPainter& p, const QRectF& r) {
        QPainterPath a;
        // The left and right arrows are mirror images: at 24 pixels the tip is at 3.6 and the back
        // at 19.2, or 20.4 and 4.8.
        const qreal tip = left ? r.width() * 0.15 : r.width() * 0.85;
        const qreal back = left ? r.width() * 0.8 : r.width() * 0.2;
        a.moveTo(tip, r.center().y());
        a.lineTo(back, r.height() * 0.2);
        a.lineTo(back, r.height() * 0.8);
        a.closeSubpath();
        p.fillPath(a, QColor(60, 90, 170));
    });
}
QIcon zoomGlyph(bool in) {
    return drawnIcon(24, [in](QPainter& p, const QRectF& r) {
        p.setPen(QPen(Ink, 2));
        const QRectF lens(3, 3, r.width() * 0.6, r.height() * 0.6);
        p.drawEllipse(lens);
        // The handle starts 2 pixels inside the corner of the lens's square, at 15.4 for size 24,
        // which is about where the circle crosses the diagonal.
        p.drawLine(lens.bottomRight() - QPointF(2, 2), r.bottomRight() - QPointF(2, 2));
        p.drawLine(QPointF(lens.left() + 4, lens.center().y()),
                   QPointF(lens.right() - 4, lens.center().y()));
        // The horizontal bar is common to both glyphs; the vertical one turns the minus into a
        // plus.
        if (in) {
            p.drawLine(QPointF(lens.center().x(), lens.top() + 4),
                       QPointF(lens.center().x(), lens.bottom() - 4));
        }
    });
}
QIcon lockGlyph(bool locked) {
    return drawnIcon(32, [locked](QPainter& p, const QRectF& r) { paintLock(p, r, locked); });
}

} // namespace Artwork
