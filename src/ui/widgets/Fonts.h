#pragma once

#include <QFont>

// The windows ask for their fonts by the names they were designed with; these substitutes make
// them render (with Cyrillic letters) on a Linux desktop.
void registerFontSubstitutions();

QFont arialNarrow(qreal pointSize, bool bold = false);
QFont msSansSerif(qreal pointSize, bool bold = false);
