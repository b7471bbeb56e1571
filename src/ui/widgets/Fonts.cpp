#include "Fonts.h"

#include <QApplication>
#include <QStringList>

void setUpDesignFonts() {
    // Condensed faces: the designed widths were measured in the narrow faces of another system,
    // and the wide faces of a Linux desktop clip the captions. Both substitutes carry Cyrillic.
    QFont::insertSubstitutions(
        QStringLiteral("Arial Narrow"),
        {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow")});
    // A control that names no face of its own gets the face its window was designed in.
    QApplication::setFont(msSansSerif(8.25));
}

namespace {
QFont named(const QString& family, qreal pointSize, bool bold) {
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}
} // namespace

QFont arialNarrow(qreal pointSize, bool bold) {
    return named(QStringLiteral("Arial Narrow"), pointSize, bold);
}
QFont msSansSerif(qreal pointSize, bool bold) {
    return named(QStringLiteral("MS Sans Serif"), pointSize, bold);
}
