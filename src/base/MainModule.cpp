#include "MainModule.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// One row per device type code; every window reads its captions, limits and offers from here.
constexpr std::array<DeviceType, 4> DeviceTypes{{
    {0, "LPT(ПЗУ) 8 каналов", 8, 2, "LPT/ПЗУ/Контроллер", 0, true, true},
    {1, "LPT 16 каналов", 16, 2, "LPT/Контроллер", 1, false, true},
    {2, "Контроллер 8 каналов", 8, 16, "Контроллер", 2, false, true},
    {3, "Контроллер 16 каналов", 16, 16, "Контроллер", 255, false, true},
}};

} // namespace

const DeviceType& deviceType(uint8_t code) {
    return DeviceTypes[std::min<int>(code, 3)];
}

QString projectInfoText(uint8_t projectType) {
    const DeviceType& t = deviceType(projectType);
    return QStringLiteral("Устройство:") + QString::fromUtf8(t.infoDevice) +
           QStringLiteral("\r\n") + QStringLiteral("Каналы:") + QString::number(t.channels) +
           QStringLiteral("\r\n") + QStringLiteral("Градаций яркости:") +
           QString::number(t.gradations);
}

QString fileNameOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString findAppFolder(const QString& executableFolder) {
    if (QFileInfo::exists(executableFolder + QStringLiteral("/play.bmp"))) {
        return executableFolder;
    }
    // Installed, the program lives in <prefix>/bin and its pictures in <prefix>/share/lumivor;
    // looking relative to the executable keeps an installed tree movable.
    const QString installed =
        QFileInfo(executableFolder + QStringLiteral("/../" LUMIVOR_DATADIR)).absoluteFilePath();
    return QFileInfo::exists(installed + QStringLiteral("/play.bmp")) ? installed
                                                                      : executableFolder;
}
