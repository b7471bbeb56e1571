#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Room the window manager's title bar and borders take around a top-level window, reserved
// before the window is shown and its real frame is known.
inline constexpr QSize FrameReserve{16, 40};

// The main window's place at first start: its design place and size, grown so that its client
// area holds `needed` (the child windows at their design places), then kept on `screen`.
QRect mainWindowPlace(const QRect& design, const QSize& needed, const QRect& screen);

// Where a window of `size` opens beside the main window's `frame`: to its right, else to its
// left, else against the screen's right edge, covering as little of the main window as the
// screen allows; its top edge is the main window's, kept on `screen`.
QPoint placeBeside(const QRect& frame, const QSize& size, const QRect& screen);

// A place the user left a window at, for a screen that may have shrunk since: no larger than the
// screen (less `reserve` for the window manager's frame), then moved back onto it.
QRect keptOnScreen(const QRect& place, const QRect& screen, const QSize& reserve = FrameReserve);
