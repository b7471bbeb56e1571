#pragma once

#include <QSettings>
#include <QString>

#include <optional>
#include <variant>

enum class NetworkProtocol { Sacn, ArtNet };

// Where network output goes. Kept in the program's settings: they describe this machine's
// network, not a show.
struct NetworkSettings {
    NetworkProtocol protocol = NetworkProtocol::Sacn;
    QString host; // empty: E1.31 multicast; Art-Net needs a node
    int universe = 1;
    int startAddress = 1;
    int priority = 100;
    QString sourceName = QStringLiteral("Lumivor");
    // sACN only, for a run: the universe whose synchronisation packet follows every frame; 0 for
    // none. Not kept with the machine's settings.
    int syncUniverse = 0;
    bool operator==(const NetworkSettings&) const = default;
};

struct UniverseRange {
    int first;
    int last;
};
UniverseRange universeRange(NetworkProtocol protocol);

constexpr int LastPriority = 200;
// The name travels in 63 bytes of UTF-8.
constexpr int LongestSourceName = 63;

// Art-Net is sent only to a node named; E1.31 without one goes to the universe's multicast group.
bool needsHost(const NetworkSettings& settings);
// The refusal of a run that names no node where one is needed; `where` says where the user
// names it ("в настройках «Сеть (DMX)»", "флагом --host").
QString missingHostText(const QString& where);

// An IPv4 address in dotted form or a well-formed host name; nothing is looked up.
bool isWellFormedHost(const QString& host);

// The first thing wrong with the settings, as the message the user reads; nothing when they can
// be used. Only the form is checked: whether the host answers is found when a run starts.
std::optional<QString> networkSettingsError(const NetworkSettings& settings);

// The settings dialog's fields as typed.
struct NetworkFields {
    NetworkProtocol protocol = NetworkProtocol::Sacn;
    QString host;
    QString universe;
    QString startAddress;
    QString priority;
    QString sourceName;
};
NetworkFields networkFields(const NetworkSettings& settings);
// The settings the fields describe, or the message for the first field that is wrong.
std::variant<NetworkSettings, QString> networkSettingsFromFields(const NetworkFields& fields);

// A value missing from the file or spoiled by hand takes its default, so what is read can always
// be used.
NetworkSettings loadNetworkSettings(QSettings& settings);
// False when the settings file could not be written.
bool saveNetworkSettings(QSettings& settings, const NetworkSettings& network);
