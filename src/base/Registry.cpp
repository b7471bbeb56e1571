/*
 * Looks up one string value through a Registry, leaving the text empty on failure.
 */
#include "Registry.h"

bool GetKeyValue(Registry& registry, Registry::Root root, const QString& keyPath,
                 const QString& valueName, QString* text) {
    text->clear();
    if (!registry.openKey(root, keyPath, Registry::OpenAccessMask)) {
        return false;
    }
    QByteArray data;
    uint32_t type = 0;
    const bool read = registry.queryValue(valueName, 1024, &data, &type);
    // Closed before the result is judged, so a failed query does not leave the key open.
    registry.closeKey();
    if (!read || type != Registry::StringType) {
        return false;
    }
    if (data.endsWith('\0')) {
        data.chop(1);
    }
    *text = QString::fromLocal8Bit(data);
    return true;
}
