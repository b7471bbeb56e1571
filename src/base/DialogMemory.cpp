/*
 * Keeps the last chosen path per kind of file in the program's settings. Lookups and saves both
 * derive their key from the filter through kindOf, so filters with the same patterns share one
 * entry.
 */
#include "DialogMemory.h"

#include "ProgramSettings.h"

#include <QStringList>

namespace {
const QString Group = QStringLiteral("fileDialogs/");

QString settingsKey(const QString& filter) {
    // A settings key cannot hold a slash, and the patterns are all a key needs.
    return Group + QString(DialogMemory::kindOf(filter)).replace(u'/', u'_');
}
} // namespace

QString DialogMemory::kindOf(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList patterns;
    // Descriptions sit at even positions and patterns at odd ones: "A|*.B;*.a" gives "*.a,*.b".
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        for (const QString& pattern : parts[i].split(u';', Qt::SkipEmptyParts)) {
            patterns << pattern.trimmed().toLower();
        }
    }
    patterns.sort();
    patterns.removeDuplicates();
    return patterns.join(u',');
}

QString DialogMemory::lastPath(const QString& filter) {
    return openProgramSettings()->value(settingsKey(filter)).toString();
}

void DialogMemory::remember(const QString& filter, const QString& path) {
    if (!path.isEmpty()) {
        openProgramSettings()->setValue(settingsKey(filter), path);
    }
}
