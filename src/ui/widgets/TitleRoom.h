#pragma once

#include <QString>

class QWidget;

// Room a window manager takes beside a title for its icon and buttons.
constexpr int TitleButtonsRoom = 120;

// The width a window needs for the window manager to show `title` whole in its title bar: the
// title in a bold face (as window managers draw it) and the room of the buttons beside it.
int widthForTitle(const QWidget& window, const QString& title);
