#include "HousePicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int Width = 453;
constexpr int Height = 373;

// The house, in picture coordinates.
const QPointF RoofLeft(70, 150);
const QPointF RoofPeak(226, 55);
const QPointF RoofRight(382, 150);
const QRectF Body(88, 150, 276, 190);
const QRectF Door(200, 250, 52, 90);
// The order decides the channels: upper left, upper right, lower left and lower right take lamp
// indices 4 to 7.
const QRectF Windows[4] = {
    {108, 175, 56, 50}, {288, 175, 56, 50}, {108, 265, 56, 50}, {288, 265, 56, 50}};
const QPointF TreeTop(415, 150);

std::vector<QPoint> along(QPointF from, QPointF to, int count) {
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i) {
        // Both ends get a point; a single point goes to the middle, which also avoids dividing by
        // zero.
        const double t = count == 1 ? 0.5 : double(i) / (count - 1);
        points.push_back((from + (to - from) * t).toPoint());
    }
    return points;
}

std::vector<QPoint> around(const QRectF& r, int perSide) {
    std::vector<QPoint> points;
    for (auto [a, b] : {std::pair{r.topLeft(), r.topRight()},
                        {r.topRight(), r.bottomRight()},
                        {r.bottomRight(), r.bottomLeft()},
                        {r.bottomLeft(), r.topLeft()}}) {
        // Each side leaves out its end, because the next side begins there; perSide 3 gives 12
        // points with no corner doubled.
        std::vector<QPoint> side = along(a, b, perSide + 1);
        points.insert(points.end(), side.begin(), side.end() - 1);
    }
    return points;
}

} // namespace

QImage drawHouseFront() {
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A new QImage has uninitialised pixels, so this fill has to cover the whole picture.
    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0, QColor(8, 12, 40));
    sky.setColorAt(1, QColor(40, 48, 90));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 255));
    for (int i = 0; i < 40; ++i) {
        // The remainders scatter the stars the same way on every run, all above y = 120; star 5
        // lands at (32, 25).
        const int x = (i * 97) % Width;
        const int y = (i * 53) % 120;
        p.drawEllipse(QPointF(x, y), 0.8 + (i % 3) * 0.4, 0.8 + (i % 3) * 0.4);
    }
    p.setBrush(QColor(245, 240, 210));
    p.drawEllipse(QPointF(60, 45), 18, 18);

    // Snowy ground.
    p.setBrush(QColor(210, 215, 230));
    p.drawRect(QRectF(0, 335, Width, Height - 335));

    // Walls, roof, chimney.
    p.setBrush(QColor(120, 70, 50));
    p.drawRect(Body);
    p.setBrush(QColor(70, 35, 30));
    // Painted before the roof, which hides the chimney's foot: the slope crosses it between about
    // y = 100 and y = 116, and the rectangle runs down to 130.
    p.drawRect(QRectF(300, 70, 26, 60));
    QPainterPath roof;
    roof.moveTo(RoofLeft);
    roof.lineTo(RoofPeak);
    roof.lineTo(RoofRight);
    roof.closeSubpath();
    p.setBrush(QColor(60, 40, 45));
    p.drawPath(roof);

    // Windows with a warm glow, and the door.
    for (const QRectF& w : Windows) {
        p.setBrush(QColor(250, 210, 120));
        p.drawRect(w);
        p.setPen(QPen(QColor(90, 50, 35), 3));
        p.drawLine(QPointF(w.center().x(), w.top()), QPointF(w.center().x(), w.bottom()));
        p.drawLine(QPointF(w.left(), w.center().y()), QPointF(w.right(), w.center().y()));
        p.setPen(Qt::NoPen);
    }
    p.setBrush(QColor(80, 45, 30));
    p.drawRect(Door);
    p.setBrush(QColor(220, 190, 90));
    p.drawEllipse(QPointF(Door.right() - 9, Door.center().y()), 3, 3);

    // A fir tree beside the house.
    p.setBrush(QColor(25, 80, 45));
    // Tiers are 75 high but only 55 apart, so each overlaps the one above by 20. The lowest ends
    // at y = 335 on the snow line, and its right corner touches the picture's edge at 415 + 38 =
    // 453.
    for (int tier = 0; tier < 3; ++tier) {
        const double top = TreeTop.y() + tier * 55;
        const double half = 18 + tier * 10;
        QPainterPath t;
        t.moveTo(TreeTop.x(), top);
        t.lineTo(TreeTop.x() + half, top + 75);
        t.lineTo(TreeTop.x() - half, top + 75);
        t.closeSubpath();
        p.drawPath(t);
    }
    p.setBrush(QColor(70, 45, 30));
    p.drawRect(QRectF(TreeTop.x() - 6, 335 - 10, 12, 14));

    // The fence in front.
    p.setBrush(QColor(150, 130, 110));
    for (int x = 4; x < Width; x += 16) {
        // Skips the slats at 196 to 260, leaving 188 to 276 open around the door.
        if (x > 180 && x < 272) {
            continue; // the path to the door
        }
        p.drawRect(QRectF(x, 342, 8, 24));
    }
    return image;
}

std::array<std::vector<QPoint>, 16> houseLamps() {
    std::array<std::vector<QPoint>, 16> lamps;
    const QPointF leftMid = (RoofLeft + RoofPeak) / 2;
    const QPointF rightMid = (RoofRight + RoofPeak) / 2;
    // Neighbouring roof strings share an end point, so a lamp of each channel hangs at the peak
    // and at both midpoints.
    lamps[0] = along(RoofLeft, leftMid, 7);
    lamps[1] = along(leftMid, RoofPeak, 7);
    lamps[2] = along(RoofPeak, rightMid, 7);
    lamps[3] = along(rightMid, RoofRight, 7);
    for (int w = 0; w < 4; ++w) {
        lamps[4 + w] = around(Windows[w].adjusted(-6, -6, 6, 6), 3);
    }
    // The door gets an arch of lamps: up one side, across and down the other.
    const QRectF door = Door.adjusted(-6, -6, 6, 0);
    for (auto [a, b] : {std::pair{door.bottomLeft(), door.topLeft()},
                        {door.topLeft(), door.topRight()},
                        {door.topRight(), door.bottomRight()}}) {
        std::vector<QPoint> side = along(a, b, 4);
        // Dropping each side's last point keeps the two top corners from getting two lamps.
        lamps[8].insert(lamps[8].end(), side.begin(), side.end() - 1);
    }
    for (int tier = 0; tier < 3; ++tier) {
        // Each string hangs 15 above its tier's base on the left and rises 12 towards the right.
        const double y = TreeTop.y() + tier * 55 + 60;
        const double half = 14 + tier * 10;
        lamps[9 + tier] =
            along(QPointF(TreeTop.x() - half, y), QPointF(TreeTop.x() + half, y - 12), 5);
    }
    lamps[12] = {TreeTop.toPoint() - QPoint(0, 6)};
    // These two strings run 2 above the fence tops and leave the same gap before the door.
    lamps[13] = along(QPointF(6, 340), QPointF(176, 340), 9);
    lamps[14] = along(QPointF(278, 340), QPointF(448, 340), 9);
    lamps[15] = along(QPointF(Body.left() + 8, Body.top() + 8),
                      QPointF(Body.right() - 8, Body.top() + 8), 12);
    return lamps;
}

QStringList houseChannelNames() {
    return {QStringLiteral("Скат левый, низ"),
            QStringLiteral("Скат левый, верх"),
            QStringLiteral("Скат правый, верх"),
            QStringLiteral("Скат правый, низ"),
            QStringLiteral("Окно 1"),
            QStringLiteral("Окно 2"),
            QStringLiteral("Окно 3"),
            QStringLiteral("Окно 4"),
            QStringLiteral("Дверь"),
            QStringLiteral("Ёлка, низ"),
            QStringLiteral("Ёлка, середина"),
            QStringLiteral("Ёлка, верх"),
            QStringLiteral("Звезда"),
            QStringLiteral("Забор слева"),
            QStringLiteral("Забор справа"),
            QStringLiteral("Карниз")};
}
