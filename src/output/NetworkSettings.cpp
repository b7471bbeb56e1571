#include "NetworkSettings.h"

#include "ArtNetPacket.h"
#include "DmxUniverse.h"
#include "E131Packet.h"
#include "Ipv4Address.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Loading and saving share these keys. Renaming one makes the values already stored under it read
// as missing.
const QString ProtocolKey = QStringLiteral("network/protocol");
const QString HostKey = QStringLiteral("network/host");
const QString UniverseKey = QStringLiteral("network/universe");
const QString AddressKey = QStringLiteral("network/startAddress");
const QString PriorityKey = QStringLiteral("network/priority");
const QString NameKey = QStringLiteral("network/sourceName");
} // namespace

UniverseRange universeRange(NetworkProtocol protocol) {
    if (protocol == NetworkProtocol::ArtNet) {
        return {FirstArtNetUniverse, LastArtNetUniverse};
    }
    return {FirstE131Universe, LastE131Universe};
}

bool needsHost(const NetworkSettings& settings) {
    return settings.protocol == NetworkProtocol::ArtNet && settings.host.isEmpty();
}

QString missingHostText(const QString& where) {
    return QStringLiteral("Для Art-Net укажите адрес узла (IP-адрес или имя) %1: Art-Net "
                          "передаётся только на заданный узел.")
        .arg(where);
}

bool isWellFormedHost(const QString& host) {
    QString name = host;
    // One closing dot is allowed, as in a fully qualified "node.example."; a lone "." is left
    // empty and refused below.
    if (name.endsWith(u'.')) {
        name.chop(1);
    }
    // 253 characters is the longest host name DNS allows in text form.
    if (name.isEmpty() || name.size() > 253) {
        return false;
    }
    const QStringList labels = name.split(u'.');
    // A name whose last label is a number can only be meant as an address, so it has to be one.
    if (isAllDigits(labels.last())) {
        return !Ipv4Address::fromText(host).isNull();
    }
    // A label has 1 to 63 characters: one at each end and up to 61 between, with no hyphen first
    // or last. The outer group is optional so that a single character passes.
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    return std::all_of(labels.begin(), labels.end(),
                       [](const QString& l) { return label.match(l).hasMatch(); });
}

std::optional<QString> networkSettingsError(const NetworkSettings& s) {
    const UniverseRange range = universeRange(s.protocol);
    if (s.universe < range.first || s.universe > range.last) {
        return QStringLiteral("Номер вселенной для %1 должен быть от %2 до %3.")
            .arg(s.protocol == NetworkProtocol::ArtNet ? QStringLiteral("Art-Net")
                                                       : QStringLiteral("sACN (E1.31)"))
            .arg(range.first)
            .arg(range.last);
    }
    if (s.startAddress < FirstDmxAddress || s.startAddress > LastDmxAddress) {
        return QStringLiteral("Первый адрес DMX должен быть от %1 до %2: шестнадцать каналов "
                              "должны поместиться в 512 адресов вселенной.")
            .arg(FirstDmxAddress)
            .arg(LastDmxAddress);
    }
    if (s.priority < 0 || s.priority > LastPriority) {
        return QStringLiteral("Приоритет должен быть от 0 до %1.").arg(LastPriority);
    }
    if (s.syncUniverse != 0 && (s.protocol != NetworkProtocol::Sacn ||
                                s.syncUniverse < universeRange(NetworkProtocol::Sacn).first ||
                                s.syncUniverse > universeRange(NetworkProtocol::Sacn).last)) {
        return QStringLiteral("Вселенная синхронизации бывает только у sACN (E1.31), от %1 до %2.")
            .arg(universeRange(NetworkProtocol::Sacn).first)
            .arg(universeRange(NetworkProtocol::Sacn).last);
    }
    if (!s.host.isEmpty() && !isWellFormedHost(s.host)) {
        return QStringLiteral("«%1» не похоже ни на IP-адрес (например, 192.168.1.50), ни на "
                              "имя узла сети.")
            .arg(s.host);
    }
    if (s.sourceName.trimmed().isEmpty() || s.sourceName.toUtf8().size() > LongestSourceName) {
        return QStringLiteral("Имя источника не должно быть пустым и должно занимать не больше "
                              "%1 байт (около 30 русских букв).")
            .arg(LongestSourceName);
    }
    return std::nullopt;
}

NetworkFields networkFields(const NetworkSettings& s) {
    return {s.protocol,
            s.host,
            QString::number(s.universe),
            QString::number(s.startAddress),
            QString::number(s.priority),
            s.sourceName};
}

std::variant<NetworkSettings, QString> networkSettingsFromFields(const NetworkFields& f) {
    NetworkSettings s;
    s.protocol = f.protocol;
    s.host = f.host.trimmed();
    s.sourceName = f.sourceName.trimmed();
    // These pairs and the names below are matched by index, so both lists must keep the same
    // order.
    const std::pair<const QString*, int*> numbers[] = {
        {&f.universe, &s.universe}, {&f.startAddress, &s.startAddress}, {&f.priority, &s.priority}};
    const QString names[] = {QStringLiteral("Вселенная"), QStringLiteral("Первый адрес DMX"),
                             QStringLiteral("Приоритет")};
    for (size_t i = 0; i < std::size(numbers); ++i) {
        bool ok = false;
        *numbers[i].second = numbers[i].first->trimmed().toInt(&ok);
        // Empty text, "1.5" and a number too large for int all end here. All three fields are
        // parsed before any range is checked.
        if (!ok) {
            return QStringLiteral("В поле «%1» должно быть целое число.").arg(names[i]);
        }
    }
    if (const std::optional<QString> error = networkSettingsError(s)) {
        return *error;
    }
    return s;
}

NetworkSettings loadNetworkSettings(QSettings& settings) {
    // Missing or unreadable text becomes -1, which is out of range, so the default stays. Zero
    // would not do, because it is a valid priority.
    const auto number = [&settings](const QString& key) {
        bool ok = false;
        const int value = settings.value(key).toString().toInt(&ok);
        return ok ? value : -1;
    };
    // Each value read joins the defaults only when they stay usable with it, so one value spoiled
    // by hand does not lose the others.
    NetworkSettings s;
    const auto take = [&s](auto NetworkSettings::*field, auto value) {
        NetworkSettings trial = s;
        trial.*field = value;
        if (!networkSettingsError(trial)) {
            s = trial;
        }
    };
    // The protocol goes first because the universe is checked against its range: a stored Art-Net
    // universe 0 would be refused while the trial still said sACN. Any text but "artnet", or none,
    // means sACN.
    take(&NetworkSettings::protocol, settings.value(ProtocolKey).toString() == u"artnet"
                                         ? NetworkProtocol::ArtNet
                                         : NetworkProtocol::Sacn);
    take(&NetworkSettings::universe, number(UniverseKey));
    take(&NetworkSettings::startAddress, number(AddressKey));
    take(&NetworkSettings::priority, number(PriorityKey));
    take(&NetworkSettings::host, settings.value(HostKey).toString().trimmed());
    // The default name is passed as the fallback for a missing key; a name stored empty is refused
    // by the check.
    take(&NetworkSettings::sourceName, settings.value(NameKey, s.sourceName).toString());
    return s;
}

bool saveNetworkSettings(QSettings& settings, const NetworkSettings& s) {
    // The protocol is stored as a word, so reordering the enum cannot change what a stored value
    // means. Loading compares with the same "artnet".
    settings.setValue(ProtocolKey, s.protocol == NetworkProtocol::ArtNet ? QStringLiteral("artnet")
                                                                         : QStringLiteral("sacn"));
    settings.setValue(HostKey, s.host);
    settings.setValue(UniverseKey, s.universe);
    settings.setValue(AddressKey, s.startAddress);
    settings.setValue(PriorityKey, s.priority);
    settings.setValue(NameKey, s.sourceName);
    // QSettings may put off writing, so the sync comes before the status is read; otherwise a
    // failed write could go unreported.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
