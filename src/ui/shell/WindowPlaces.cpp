#include "WindowPlaces.h"

#include <algorithm>

namespace {
// The start of a span of `length` at `wanted`, pulled inside [low, high) where it fits.
int keptInside(int wanted, int length, int low, int high) {
    return std::max(low, std::min(wanted, high - length));
}
} // namespace

QRect mainWindowPlace(const QRect& design, const QSize& needed, const QRect& screen) {
    const QSize room = screen.size() - FrameReserve;
    const QSize size = design.size().expandedTo(needed).boundedTo(room);
    const int x = keptInside(design.x(), size.width() + FrameReserve.width(), screen.left(),
                             screen.left() + screen.width());
    const int y = keptInside(design.y(), size.height() + FrameReserve.height(), screen.top(),
                             screen.top() + screen.height());
    return QRect(QPoint(x, y), size);
}

QPoint placeBeside(const QRect& frame, const QSize& size, const QRect& screen) {
    const int width = size.width() + FrameReserve.width();
    const int screenRight = screen.left() + screen.width();
    int x = frame.left() + frame.width();
    if (x + width > screenRight) {
        x = frame.left() - width >= screen.left() ? frame.left() - width
                                                  : std::max(screen.left(), screenRight - width);
    }
    const int y = keptInside(frame.top(), size.height() + FrameReserve.height(), screen.top(),
                             screen.top() + screen.height());
    return QPoint(x, y);
}

QRect keptOnScreen(const QRect& place, const QRect& screen, const QSize& reserve) {
    const QSize size = place.size().boundedTo(screen.size() - reserve);
    const int x = keptInside(place.x(), size.width() + reserve.width(), screen.left(),
                             screen.left() + screen.width());
    const int y = keptInside(place.y(), size.height() + reserve.height(), screen.top(),
                             screen.top() + screen.height());
    return QRect(QPoint(x, y), size);
}
