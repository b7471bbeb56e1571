#include "DeviceFlags.h"

#include "CliSupport.h"
#include "MainModule.h"
#include "OutputDevices.h"
#include "ProjectDocument.h"
#include "TransmissionRules.h"

namespace cli {

namespace {

// The first flag given that the device has no use for: a port of another kind, the network of
// a board, a priority Art-Net does not carry. Empty when there is none.
QString foreignFlag(const QCommandLineParser& parser, int device) {
    const OutputDeviceInfo& info = outputDevices()[device];
    QStringList foreign;
    if (info.line != DeviceLine::Lpt) {
        foreign << QStringLiteral("lpt-base");
    }
    if (info.line != DeviceLine::Serial) {
        foreign << QStringLiteral("com");
    }
    if (info.line != DeviceLine::Network) {
        foreign << QStringLiteral("host") << QStringLiteral("universe")
                << QStringLiteral("address");
    }
    if (info.network != NetworkProtocol::Sacn) {
        foreign << QStringLiteral("priority");
    }
    for (const QString& name : foreign) {
        if (parser.isSet(name)) {
            return name;
        }
    }
    return {};
}

// The device type of the project named on the line; 0 when it does not read.
uint8_t projectTypeOf(const QCommandLineParser& parser) {
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        return 0;
    }
    MainModule state;
    ProjectDocument project(state);
    QString ignored;
    QString notice;
    return project.open(files.first(), &ignored, &notice) ? state.ProjectType : 0;
}

} // namespace

QCommandLineOption intervalFlag() {
    return {QStringLiteral("interval"),
            QStringLiteral("ms per frame, %1..%2 in steps of %3")
                .arg(FirstFrameInterval)
                .arg(LastFrameInterval)
                .arg(FrameIntervalStep),
            QStringLiteral("MS"), QStringLiteral("100")};
}

QString hostRefusal(const LiveRunSettings& run) {
    const std::optional<NetworkSettings>& network = run.network;
    if (network && needsHost(*network)) {
        // The window's words, with the flag in place of its settings.
        return missingHostText(QStringLiteral("флагом --host"));
    }
    return {};
}

bool flagNumber(const QCommandLineParser& parser, const QCommandLineOption& option, int& target,
                QString* problem) {
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (ok) {
        target = value;
    } else {
        *problem = QStringLiteral("--%1: нужно целое число").arg(option.names().first());
    }
    return ok;
}

DeviceFlags::DeviceFlags()
    : m_device(QStringLiteral("device"), outputDeviceNames(), QStringLiteral("DEVICE")),
      m_lptBase(QStringLiteral("lpt-base"), QStringLiteral("378 or 278"), QStringLiteral("BASE"),
                QStringLiteral("378")),
      m_com(QStringLiteral("com"),
            QStringLiteral("COM port %1..%2").arg(FirstComPort).arg(LastComPort),
            QStringLiteral("N"), QStringLiteral("1")),
      m_host(QStringLiteral("host"),
             QStringLiteral("the node's IPv4 address or name (sacn without it: the universe's "
                            "multicast group)"),
             QStringLiteral("HOST")),
      m_universe(QStringLiteral("universe"), QStringLiteral("sacn 1..63999, artnet 0..32767"),
                 QStringLiteral("N"), QStringLiteral("1")),
      m_address(QStringLiteral("address"), QStringLiteral("DMX address of channel 1, 1..497"),
                QStringLiteral("A"), QStringLiteral("1")),
      m_priority(QStringLiteral("priority"), QStringLiteral("sacn 0..200"), QStringLiteral("P"),
                 QStringLiteral("100")) {}

void DeviceFlags::addTo(QCommandLineParser& parser) const {
    parser.addOptions({m_device, m_lptBase, m_com, m_host, m_universe, m_address, m_priority});
}

QString DeviceFlags::read(const QCommandLineParser& parser, LiveRunSettings& run) const {
    const QString deviceName =
        parser.isSet(m_device)
            ? parser.value(m_device)
            : QLatin1String(outputDevices()[firstFittingDevice(projectTypeOf(parser))].name);
    run.device = outputDeviceIndex(deviceName);
    if (run.device < 0) {
        return QStringLiteral("--device: устройство ") + outputDeviceNames();
    }
    if (const QString foreign = foreignFlag(parser, run.device); !foreign.isEmpty()) {
        return QStringLiteral("%1 не относится к устройству %2")
            .arg(quotedFlag(foreign), deviceName);
    }
    QString problem;
    if (!flagNumber(parser, m_com, run.ComPort, &problem)) {
        return problem;
    }
    // The network flags alone say where a network run goes, so a command line means the same on
    // every machine whatever its saved settings.
    if (const std::optional<NetworkProtocol> protocol = outputDevices()[run.device].network) {
        run.network.emplace();
        run.network->protocol = *protocol;
        run.network->host = parser.value(m_host);
        if (!flagNumber(parser, m_universe, run.network->universe, &problem) ||
            !flagNumber(parser, m_address, run.network->startAddress, &problem) ||
            !flagNumber(parser, m_priority, run.network->priority, &problem)) {
            return problem;
        }
    }
    if (run.ComPort < FirstComPort || run.ComPort > LastComPort) {
        return QStringLiteral("--com: номер порта от %1 до %2").arg(FirstComPort).arg(LastComPort);
    }
    const QString base = parser.value(m_lptBase);
    if (base != QLatin1String("378") && base != QLatin1String("278")) {
        return QStringLiteral("--lpt-base: адрес 378 или 278");
    }
    run.LptBase = base == QLatin1String("378") ? LptBase378 : LptBase278;
    return {};
}

} // namespace cli
