#include "StoredPath.h"

#include <QDir>
#include <QFileInfo>

QString storedPath(const QString& file, const QString& projectFolder) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const QString relative = QDir(projectFolder).relativeFilePath(absolute);
    const bool inside = !relative.startsWith(QStringLiteral("../")) && relative != u".." &&
                        !QDir::isAbsolutePath(relative);
    return inside ? relative : absolute;
}

QString resolvedPath(const QString& stored, const QString& projectFolder) {
    // Only a path from the root is absolute here: Qt would take one that begins with ':' for
    // one of its own resources, which no file of a user's show is.
    if (stored.startsWith(u'/')) {
        return QDir::cleanPath(stored);
    }
    return QDir::cleanPath(projectFolder + u'/' + stored);
}
