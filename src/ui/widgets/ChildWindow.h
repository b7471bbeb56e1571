#pragma once

class QCloseEvent;
class QWidget;

// The manager and the track live inside the main window for the whole run: until the main window
// closes, a close request hides them (with everything they hold) instead of closing them.
// Returns true when the window was hidden.
bool hideInsteadOfClose(QWidget& window, QCloseEvent* event, bool appClosing);

// Shows a child window again, together with the frame the main window put it in.
void showChildWindow(QWidget& window);
