#include "RigInfo.h"

#include "MainModule.h"
#include "OutputDevices.h"
#include "RigDevices.h"
#include "RigDocument.h"

#include <QTextStream>

namespace {

// "Сеть: sACN (E1.31), узел 127.0.0.1, вселенная 2, адреса 3–18", "COM контроллер, порт COM2".
QString deviceText(const RigPartOutput& part) {
    const OutputDeviceInfo& info = outputDevices()[part.device.device];
    QString text = QString::fromUtf8(info.caption);
    switch (info.line) {
    case DeviceLine::Lpt:
        return text + QStringLiteral(", порт %1").arg(part.device.lptBase, 0, 16);
    case DeviceLine::Serial:
        return text + QStringLiteral(", порт COM%1").arg(part.device.com);
    case DeviceLine::Network:
        if (!part.device.host.isEmpty()) {
            text += QStringLiteral(", узел ") + part.device.host;
        }
        return text + QStringLiteral(", вселенная %1, адреса %2–%3")
                          .arg(part.device.universe)
                          .arg(part.device.address)
                          .arg(part.device.address + part.channels - 1);
    }
    return text;
}

} // namespace

int printRigInfo(const QString& path, QTextStream& out, QTextStream& err) {
    RigDocument rig;
    QString error;
    std::optional<RigOutputs> outputs;
    if (rig.open(path, &error)) {
        outputs = rigOutputs(rig, &error);
    }
    if (!outputs) {
        err << "lumivor: " << error.replace(u'\n', u' ') << "\n";
        return 1;
    }
    out << QStringLiteral("Частей: %1\n").arg(rig.partCount());
    out << QStringLiteral("Кадров: %1, по %2 мс\n").arg(rig.frames()).arg(rig.file().intervalMs);
    if (!rig.file().music.isEmpty()) {
        out << QStringLiteral("Музыка: %1, сдвиг %2 мс\n")
                   .arg(rig.file().music)
                   .arg(rig.file().offsetMs);
    }
    if (outputs->syncUniverse != 0) {
        out << QStringLiteral("Вселенная синхронизации: %1\n").arg(outputs->syncUniverse);
    }
    for (int i = 0; i < rig.partCount(); ++i) {
        const RigPartOutput& part = outputs->parts[static_cast<size_t>(i)];
        out << QStringLiteral("Часть %1: %2, каналов %3, кадров %4; %5\n")
                   .arg(i + 1)
                   .arg(rig.file().parts[static_cast<size_t>(i)].project)
                   .arg(part.channels)
                   .arg(rig.project(i).TrackFrames)
                   .arg(deviceText(part));
    }
    return 0;
}
