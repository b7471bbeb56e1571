/*
 * Holds no list in memory: each call reads the kind's list from the settings, and a change writes
 * the whole list back under the same key.
 */
#include "RecentFiles.h"

#include "ProgramSettings.h"

#include <QFileInfo>

RecentFiles::RecentFiles(const QString& kind) : m_key(QStringLiteral("recent/") + kind) {}

QStringList RecentFiles::paths() const {
    return openProgramSettings()->value(m_key).toStringList().mid(0, Limit);
}

std::vector<RecentFiles::Entry> RecentFiles::entries() const {
    std::vector<Entry> out;
    for (const QString& path : paths()) {
        out.push_back({path, !QFileInfo::exists(path)});
    }
    return out;
}

QStringList RecentFiles::withAdded(QStringList list, const QString& path) {
    // Taking the path out first turns a repeat into a move: adding B to A, B gives B, A.
    list.removeAll(path);
    list.prepend(path);
    return list.mid(0, Limit);
}

void RecentFiles::add(const QString& path) {
    if (!path.isEmpty()) {
        // Stored absolute, so the entry does not depend on the working directory of a later run.
        store(withAdded(paths(), QFileInfo(path).absoluteFilePath()));
    }
}

void RecentFiles::remove(const QString& path) {
    QStringList list = paths();
    list.removeAll(path);
    store(list);
}

void RecentFiles::store(const QStringList& list) const {
    openProgramSettings()->setValue(m_key, list);
}
