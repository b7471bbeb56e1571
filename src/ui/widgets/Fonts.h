#pragma once

#include <QFont>

// The windows ask for their fonts by the names they were designed with; the substitutes set up
// here make them render (with Cyrillic letters) on a Linux desktop in faces narrow enough for the
// designed widths, and "MS Sans Serif" 8.25 becomes every control's default face. Called once at
// start-up, before the first window.
void setUpDesignFonts();

QFont arialNarrow(qreal pointSize, bool bold = false);
QFont msSansSerif(qreal pointSize, bool bold = false);
