/*
 * Stores a window's rectangle in the settings under a key made from its name.
 */
#include "WindowMemory.h"

#include "ProgramSettings.h"

namespace {
QString key(const QString& window) {
    return QStringLiteral("windows/") + window;
}
} // namespace

std::optional<QRect> rememberedPlace(const QString& window) {
    const QRect place = openProgramSettings()->value(key(window)).toRect();
    // A missing entry converts to a null rectangle, which is not valid.
    if (!place.isValid()) {
        return std::nullopt;
    }
    return place;
}

void rememberPlace(const QString& window, const QRect& place) {
    openProgramSettings()->setValue(key(window), place);
}
