#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Puts `window` where the user last left it, kept inside `area`, and from then on remembers its
// place whenever it is closed or hidden somewhere other than where the program put it. A window
// the user never moved keeps its first-start place, run after run.
void rememberPlaceOf(QWidget* window, const QString& name, const QRect& area, const QSize& reserve);
