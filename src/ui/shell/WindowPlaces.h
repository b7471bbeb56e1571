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

// A shown window's outer place: `frame` once the window manager has framed it, else `geometry`
// grown by the frame it is about to get (FrameReserve: its sides' share on each side and below,
// the rest above for the title bar).
QRect framedPlace(const QRect& frame, const QRect& geometry);

// Where a window of `size` opens so that it covers nothing of the main window's `frame`: to its
// right, else to its left (its top edge the main window's, kept on `screen`), else below it; on a
// screen with room for none of these, against the screen's right edge at the main window's top,
// covering as little of it as the screen allows.
QPoint placeBeside(const QRect& frame, const QSize& size, const QRect& screen);

// Where a tool window of `size` that belongs to the window at `owner` (its outer place) opens:
// as placeBeside has it when that covers nothing of the owner, else with its top no higher than
// `clearTop` below the owner's top (the owner's title bar with its close box, and its menu),
// shortened where the screen below has not room for it whole.
QRect placeByOwner(const QRect& owner, int clearTop, const QSize& size, const QRect& screen);

// A place the user left a window at, for a screen that may have shrunk since: no larger than the
// screen (less `reserve` for the window manager's frame), then moved back onto it.
QRect keptOnScreen(const QRect& place, const QRect& screen, const QSize& reserve = FrameReserve);
