#include "DialogMemory.h"

#include "ProgramSettings.h"

#include <QFileInfo>
#include <QStringList>

namespace {
const QString Group = QStringLiteral("fileDialogs/");
const QString LastFolderKey = QStringLiteral("lastFolder");

QString settingsKey(const QString& filter) {
    // A settings key cannot hold a slash, and the patterns are all a key needs.
    return Group + QString(DialogMemory::kindOf(filter)).replace(u'/', u'_');
}

QString folderOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

DialogMemory::Start at(const QString& path) {
    return {folderOf(path), QFileInfo(path).fileName()};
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

QString DialogMemory::lastFolder() {
    return openProgramSettings()->value(Group + LastFolderKey).toString();
}

void DialogMemory::remember(const QString& filter, const QString& path) {
    if (!path.isEmpty()) {
        const std::unique_ptr<QSettings> settings = openProgramSettings();
        settings->setValue(settingsKey(filter), path);
        settings->setValue(Group + LastFolderKey, folderOf(path));
    }
}

DialogMemory::Start DialogMemory::startOf(const QString& filter, Purpose purpose,
                                          const QString& documentFile, const QString& projectFile,
                                          bool firstOfKind) {
    const QString last = lastPath(filter);
    if (purpose == Purpose::SaveDocument) {
        if (!documentFile.isEmpty()) {
            return at(documentFile);
        }
        for (const QString& folder : {folderOf(last), folderOf(projectFile), lastFolder()}) {
            if (!folder.isEmpty()) {
                return {folder, {}};
            }
        }
        return {};
    }
    const QString beside = documentFile.isEmpty() ? projectFile : documentFile;
    if (firstOfKind && !beside.isEmpty()) {
        return {folderOf(beside), {}};
    }
    return last.isEmpty() ? Start{lastFolder(), {}} : at(last);
}
