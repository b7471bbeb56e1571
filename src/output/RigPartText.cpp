#include "RigPartText.h"

#include "OutputDevices.h"

QString rigDeviceText(const ScheduleDevice& device, int channels) {
    const OutputDeviceInfo& info = outputDevices()[device.device];
    const QString caption = QString::fromUtf8(info.caption);
    switch (info.line) {
    case DeviceLine::Lpt:
        return QStringLiteral("%1, порт %2").arg(caption).arg(device.lptBase, 0, 16);
    case DeviceLine::Serial:
        return QStringLiteral("%1, COM%2").arg(caption).arg(device.com);
    case DeviceLine::Network:
        break;
    }
    const QString where =
        device.host.isEmpty() ? QStringLiteral("все узлы вселенной") : device.host;
    return QStringLiteral("%1: вселенная %2, адреса %3–%4, %5")
        .arg(caption)
        .arg(device.universe)
        .arg(device.address)
        .arg(device.address + channels - 1)
        .arg(where);
}

QString rigPartStateText(const RigPartState& state) {
    switch (state.kind) {
    case RigPartState::Kind::Connecting:
        return QStringLiteral("Подключается…");
    case RigPartState::Kind::Playing:
        return QStringLiteral("Играет");
    case RigPartState::Kind::Dark:
        return QStringLiteral("Погашена: её трек кончился");
    case RigPartState::Kind::Failed:
        return QStringLiteral("Нет связи, повтор каждые 5 с");
    case RigPartState::Kind::Broken:
        return QStringLiteral("Погашена до конца прохода");
    }
    return {};
}
