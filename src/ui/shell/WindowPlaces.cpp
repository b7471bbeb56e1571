/*
 * Plain arithmetic on rectangles that decides where top-level windows open and how large they may
 * be; no widget is read or moved. The sizes given and returned leave out the window manager's
 * frame, while the room they need on the screen is counted with it. placeByOwner first asks
 * placeBeside and changes the answer only when it would overlap the owner.
 */
#include "WindowPlaces.h"

#include <algorithm>

namespace {
// The start of a span of `length` at `wanted`, pulled inside [low, high) where it fits.
int keptInside(int wanted, int length, int low, int high) {
    // The lower bound wins when the span is too long: wanted 50, length 300 in [0, 200) gives
    // min(50, -100), then max(0, -100) = 0, so the top left corner stays in view.
    return std::max(low, std::min(wanted, high - length));
}
} // namespace

QRect mainWindowPlace(const QRect& design, const QSize& needed, const QRect& screen) {
    const QSize room = screen.size() - FrameReserve;
    const QSize size = design.size().expandedTo(needed).boundedTo(room);
    // The far edge is left plus width because QRect::right() is one pixel less.
    const int x = keptInside(design.x(), size.width() + FrameReserve.width(), screen.left(),
                             screen.left() + screen.width());
    const int y = keptInside(design.y(), size.height() + FrameReserve.height(), screen.top(),
                             screen.top() + screen.height());
    return QRect(QPoint(x, y), size);
}

QRect framedPlace(const QRect& frame, const QRect& geometry) {
    // Equal rectangles are taken to mean that no frame has been put on yet.
    if (frame != geometry) {
        return frame;
    }
    const int side = FrameReserve.width() / 2;
    // With a reserve of 16 by 40, side is 8: the edges move by -8, -32, 8 and 8, adding 16 to the
    // width and 40 to the height.
    return geometry.adjusted(-side, side - FrameReserve.height(), side, side);
}

QPoint placeBeside(const QRect& frame, const QSize& size, const QRect& screen) {
    const int width = size.width() + FrameReserve.width();
    const int height = size.height() + FrameReserve.height();
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    const int besideTop = keptInside(frame.top(), height, screen.top(), screenBottom);
    const int right = frame.left() + frame.width();
    if (right + width <= screenRight) {
        return QPoint(right, besideTop);
    }
    if (frame.left() - width >= screen.left()) {
        return QPoint(frame.left() - width, besideTop);
    }
    const int below = frame.top() + frame.height();
    if (below + height <= screenBottom) {
        return QPoint(keptInside(frame.left(), width, screen.left(), screenRight), below);
    }
    return QPoint(std::max(screen.left(), screenRight - width), besideTop);
}

QRect placeByOwner(const QRect& owner, int clearTop, const QSize& size, const QRect& screen) {
    const QPoint beside = placeBeside(owner, size, screen);
    // An overlap means placeBeside found no free side and fell back to the screen's right edge.
    if (!QRect(beside, size + FrameReserve).intersects(owner)) {
        return QRect(beside, size);
    }
    const int top = std::max(beside.y(), owner.top() + clearTop);
    const int room = screen.top() + screen.height() - top - FrameReserve.height();
    // The height never drops below 1, even when no room is left under the top.
    return QRect(beside.x(), top, size.width(), std::max(1, std::min(size.height(), room)));
}

QRect keptOnScreen(const QRect& place, const QRect& screen, const QSize& reserve) {
    const QSize size = place.size().boundedTo(screen.size() - reserve);
    const int x = keptInside(place.x(), size.width() + reserve.width(), screen.left(),
                             screen.left() + screen.width());
    const int y = keptInside(place.y(), size.height() + reserve.height(), screen.top(),
                             screen.top() + screen.height());
    return QRect(QPoint(x, y), size);
}
