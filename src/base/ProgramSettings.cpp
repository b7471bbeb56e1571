/*
 * Locates and opens the settings file; the generic configuration folder is used because its path
 * does not depend on the application's name.
 */
#include "ProgramSettings.h"

#include <QStandardPaths>

QString programSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Lumivor/Lumivor.conf");
}

std::unique_ptr<QSettings> openProgramSettings() {
    return std::make_unique<QSettings>(programSettingsPath(), QSettings::IniFormat);
}
