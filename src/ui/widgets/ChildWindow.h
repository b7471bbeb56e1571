#pragma once

#include <QStringList>

#include <array>

class QCloseEvent;
class QLabel;
class QWidget;

// The manager and the track live inside the main window for the whole run: until the main window
// closes, a close request hides them (with everything they hold) instead of closing them.
// Returns true when the window was hidden.
bool hideInsteadOfClose(QWidget& window, QCloseEvent* event, bool appClosing);

// Shows a child window again, together with the frame the main window put it in.
void showChildWindow(QWidget& window);

// The sixteen indicator boxes of a player, one per channel, box k at (x, 120 k) twips, 135 twips
// high, painted in their background colour, each with its border and channel number, and the
// channel's name from `names` in its tooltip.
std::array<QLabel*, 16> indicatorBoxes(QWidget* parent, int x, int width, const QStringList& names);
