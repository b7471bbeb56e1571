#include "RigDevices.h"

#include "DeviceRunSettings.h"
#include "MainModule.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "RigDocument.h"
#include "ScheduleFile.h"

#include <algorithm>
#include <set>

namespace {

QString protocolName(NetworkProtocol protocol) {
    return protocol == NetworkProtocol::ArtNet ? QStringLiteral("Art-Net")
                                               : QStringLiteral("sACN (E1.31)");
}

// The part a clash is with, as the sentence's end names it: «частью 1 («front.prj»)».
QString byPart(const RigDocument& rig, int part) {
    return QStringLiteral("частью %1 («%2»)")
        .arg(part + 1)
        .arg(rig.file().parts[static_cast<size_t>(part)].project);
}

bool sameReceiver(const QString& a, const QString& b) {
    return a.isEmpty() || b.isEmpty() || a.compare(b, Qt::CaseInsensitive) == 0;
}

// Why part `b` cannot share the wire of the earlier part `a`; nothing when they may.
std::optional<QString> clash(const RigDocument& rig, const std::vector<RigPartOutput>& parts, int a,
                             int b) {
    const RigPartOutput& first = parts[static_cast<size_t>(a)];
    const RigPartOutput& second = parts[static_cast<size_t>(b)];
    const OutputDeviceInfo& one = outputDevices()[first.device.device];
    const OutputDeviceInfo& other = outputDevices()[second.device.device];
    if (one.line != other.line) {
        return std::nullopt;
    }
    switch (one.line) {
    case DeviceLine::Serial:
        if (first.device.com == second.device.com) {
            return QStringLiteral("порт COM%1 уже занят %2.")
                .arg(second.device.com)
                .arg(byPart(rig, a));
        }
        return std::nullopt;
    case DeviceLine::Lpt:
        if (first.device.lptBase == second.device.lptBase) {
            return QStringLiteral("параллельный порт %1 уже занят %2.")
                .arg(second.device.lptBase, 0, 16)
                .arg(byPart(rig, a));
        }
        return std::nullopt;
    case DeviceLine::Network: {
        const int firstEnd = first.device.address + first.channels - 1;
        const int secondEnd = second.device.address + second.channels - 1;
        if (one.network != other.network || first.device.universe != second.device.universe ||
            !sameReceiver(first.device.host, second.device.host) ||
            secondEnd < first.device.address || firstEnd < second.device.address) {
            return std::nullopt;
        }
        return QStringLiteral("адреса %1–%2 вселенной %3 %4 уже заняты %5: у неё адреса %6–%7.")
            .arg(second.device.address)
            .arg(secondEnd)
            .arg(second.device.universe)
            .arg(protocolName(*one.network), byPart(rig, a))
            .arg(first.device.address)
            .arg(firstEnd);
    }
    }
    return std::nullopt;
}

// The part's device as its run uses it, or why it cannot be used.
std::optional<QString> readPartDevice(const RigDocument& rig, int part, RigPartOutput& out) {
    const QJsonObject& keys = rig.file().parts[static_cast<size_t>(part)].device;
    if (!keys.contains(QStringLiteral("kind"))) {
        return QStringLiteral("устройство, поле «kind»: не задано, нужно одно из: ") +
               outputDeviceNames();
    }
    // One clock and one music for the whole show: the show's file sets them, not a part.
    for (const char* key : {"intervalMs", "music"}) {
        if (keys.contains(QLatin1String(key))) {
            return QStringLiteral("устройство, поле «%1»: задаётся для всего шоу, не для части")
                .arg(QLatin1String(key));
        }
    }
    if (std::optional<QString> problem = readScheduleDevice(keys, out.device)) {
        return problem;
    }
    const MainModule& project = rig.project(part);
    out.channels = deviceType(project.ProjectType).channels;
    out.settings = scheduleRunSettings(out.device, 1);
    out.settings.intervalMs = rig.file().intervalMs;
    if (const std::optional<LiveRunProblem> p = LiveRun::problem(project, out.settings)) {
        return p->text;
    }
    if (out.settings.network && needsHost(*out.settings.network)) {
        return missingHostText(QStringLiteral("в поле «host» устройства части"));
    }
    return std::nullopt;
}

} // namespace

int rigSyncUniverse(const std::vector<int>& sacnUniverses) {
    const std::set<int> used(sacnUniverses.begin(), sacnUniverses.end());
    if (used.size() < 2) {
        return 0;
    }
    const UniverseRange range = universeRange(NetworkProtocol::Sacn);
    if (*used.rbegin() < range.last) {
        return *used.rbegin() + 1;
    }
    int free = range.first;
    while (used.contains(free)) {
        ++free;
    }
    return free;
}

std::optional<RigOutputs> rigOutputs(const RigDocument& rig, QString* error) {
    RigOutputs outputs;
    std::vector<int> sacn;
    for (int i = 0; i < rig.partCount(); ++i) {
        RigPartOutput part;
        if (const std::optional<QString> problem = readPartDevice(rig, i, part)) {
            *error = rig.partTitle(i) + QStringLiteral(": ") + *problem;
            return std::nullopt;
        }
        outputs.parts.push_back(std::move(part));
        for (int earlier = 0; earlier < i; ++earlier) {
            if (const std::optional<QString> problem = clash(rig, outputs.parts, earlier, i)) {
                *error = rig.partTitle(i) + QStringLiteral(": ") + *problem;
                return std::nullopt;
            }
        }
        if (outputDevices()[outputs.parts.back().device.device].network == NetworkProtocol::Sacn) {
            sacn.push_back(outputs.parts.back().device.universe);
        }
    }
    outputs.syncUniverse = rigSyncUniverse(sacn);
    for (RigPartOutput& part : outputs.parts) {
        if (part.settings.network && part.settings.network->protocol == NetworkProtocol::Sacn) {
            part.settings.network->syncUniverse = outputs.syncUniverse;
        }
    }
    return outputs;
}
