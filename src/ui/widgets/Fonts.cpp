#include "Fonts.h"

#include <QStringList>

void registerFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
                               {QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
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
