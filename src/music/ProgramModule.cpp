#include "ProgramModule.h"

#include <QFileInfo>

QString programModulePath(const QString& fileName) {
    // The executable's own folder, whatever name it was started by.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString beside = folder + u'/' + fileName;
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    return QFileInfo(folder + QStringLiteral("/../" LUMIVOR_MODULEDIR "/") + fileName)
        .absoluteFilePath();
}
