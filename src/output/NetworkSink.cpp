#include "NetworkSink.h"

#include "ArtNetPacket.h"
#include "E131Packet.h"
#include "SystemText.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <cerrno>
#include <sys/socket.h>

namespace {
// The look-up itself cannot be broken off, so when it can be stopped it runs on a thread of its
// own and only the wait for it is given up; its answer then goes unheard. The thread keeps what
// it uses alive by itself.
HostAddresses lookUpUnlessStopped(const HostLookUp& lookUp, const QString& host,
                                  const std::stop_token& stop) {
    if (!stop.stop_possible()) {
        return lookUp(host);
    }
    struct Answer {
        std::mutex mutex;
        std::condition_variable_any arrived;
        std::optional<HostAddresses> found;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, lookUp, host] {
        HostAddresses found = lookUp(host);
        {
            std::lock_guard lock(answer->mutex);
            answer->found = std::move(found);
        }
        answer->arrived.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    if (!answer->arrived.wait(lock, stop, [&answer] { return answer->found.has_value(); })) {
        return {{}, QStringLiteral("поиск узла прерван")};
    }
    return *answer->found;
}
} // namespace

NetworkOutput networkOutput(const NetworkSettings& settings, const QByteArray& cid,
                            uint8_t projectType) {
    NetworkOutput output;
    output.settings = settings;
    output.cid = cid;
    output.levels = dmxLevelsFor(projectType);
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("LUMIVOR_DMX_PORT", &ok);
    if (ok && port > 0 && port <= 65535) {
        output.port = static_cast<uint16_t>(port);
    }
    output.loopbackOnly = qEnvironmentVariableIntValue("LUMIVOR_DMX_LOOPBACK_ONLY") == 1;
    if (output.loopbackOnly) {
        // Held to this machine, not even a name server is asked: only "localhost" has an address.
        output.lookUp = [](const QString& host) -> HostAddresses {
            if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
                return {{Ipv4Address::loopback()}, {}};
            }
            return {{}, QStringLiteral("имена узлов не ищутся при выводе только на эту машину")};
        };
    }
    return output;
}

NetworkSink::NetworkSink(NetworkOutput output) : m_output(std::move(output)) {}

NetworkSink::~NetworkSink() = default;

bool NetworkSink::resolve() {
    const QString& host = m_output.settings.host;
    if (needsHost(m_output.settings)) {
        m_error = hostMissingText();
        return false;
    }
    if (host.isEmpty()) {
        m_destination = defaultDestination();
    } else {
        m_destination = Ipv4Address::fromText(host);
    }
    if (m_destination.isNull()) {
        // A name is looked up only now, when the run starts, so the settings never wait on it.
        const HostAddresses found = lookUpUnlessStopped(m_output.lookUp, host, m_output.stop);
        if (found.addresses.empty()) {
            m_error =
                QStringLiteral("Узел «%1» не найден в сети, вывод не начат. Проверьте имя узла "
                               "или укажите его IP-адрес. (%2)")
                    .arg(host,
                         found.error.isEmpty() ? QStringLiteral("нет адреса IPv4") : found.error);
            return false;
        }
        m_destination = found.addresses.front();
    }
    if (m_output.loopbackOnly && !m_destination.isLoopback()) {
        m_error = QStringLiteral("Вывод ограничен этой машиной: адрес %1 не принят.")
                      .arg(m_destination.toString());
        return false;
    }
    return true;
}

bool NetworkSink::open() {
    close();
    // Settings written for one protocol may not suit the other (an Art-Net universe 0).
    if (const std::optional<QString> error = networkSettingsError(m_output.settings)) {
        m_error = *error;
        return false;
    }
    if (!resolve()) {
        return false;
    }
    m_port = m_output.port != 0 ? m_output.port : standardPort();
    // Any local address and a port the system chooses: replies are never read.
    UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!socket ||
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        m_error = QStringLiteral("Не удалось открыть сетевой порт для вывода: %1")
                      .arg(systemErrorText(errno));
        return false;
    }
    m_socket = std::move(socket);
    m_to = {};
    m_to.sin_family = AF_INET;
    m_to.sin_addr.s_addr = htonl(m_destination.value());
    m_to.sin_port = htons(m_port);
    m_syncTo = m_to;
    const Ipv4Address group = syncGroup();
    if (m_output.settings.host.isEmpty() && !group.isNull()) {
        m_syncTo.sin_addr.s_addr = htonl(group.value());
    }
    return true;
}

bool NetworkSink::sendPacket(const QByteArray& packet, const sockaddr_in& to) {
    // The destination was made once at the opening, so a packet costs the system call alone:
    // the sending thread must not wait on the allocator as a frame is due.
    const ssize_t sent =
        ::sendto(m_socket.get(), packet.constData(), static_cast<size_t>(packet.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent == packet.size()) {
        return true;
    }
    const int error = errno;
    m_error = QStringLiteral("Не удалось отправить кадр на %1, порт %2: %3")
                  .arg(m_destination.toString())
                  .arg(m_port)
                  .arg(systemErrorText(error));
    return false;
}

bool NetworkSink::sendFrame(const QByteArray& packet) {
    if (!sendPacket(packet, m_to)) {
        return false;
    }
    if (!m_output.syncsItself) {
        return true;
    }
    const QByteArray* sync = syncPacket(m_syncSequence);
    if (!sync) {
        return true;
    }
    ++m_syncSequence;
    return sendPacket(*sync, m_syncTo);
}

uint64_t NetworkSink::syncPlace() const {
    if (!m_socket || m_output.syncsItself || syncGroup().isNull()) {
        return 0;
    }
    return (uint64_t{ntohl(m_syncTo.sin_addr.s_addr)} << 16) | ntohs(m_syncTo.sin_port);
}

bool NetworkSink::sendSync(uint8_t sequence) {
    const QByteArray* sync = m_socket ? syncPacket(sequence) : nullptr;
    if (!sync) {
        return true;
    }
    if (!sendPacket(*sync, m_syncTo)) {
        m_socket.reset();
        return false;
    }
    return true;
}

bool NetworkSink::send(const FrameValues& values) {
    if (!m_socket) {
        return false;
    }
    if (!sendFrame(
            packet(dmxSlots(values, m_output.settings.startAddress, m_output.levels), false))) {
        m_socket.reset();
        return false;
    }
    return true;
}

void NetworkSink::close() {
    if (!m_socket) {
        return;
    }
    const DmxSlots dark{};
    // The stop steps go out even if one of them is lost: each is worth trying on its own.
    sendFrame(packet(dark, false));
    for (int i = 0; i < farewellPackets(); ++i) {
        sendPacket(packet(dark, true), m_to);
    }
    m_socket.reset();
}

const QByteArray& E131Sink::packet(const DmxSlots& dmx, bool terminated) {
    if (m_packet.isEmpty()) {
        const NetworkSettings& s = m_output.settings;
        const E131Source source{m_output.cid, s.sourceName, static_cast<uint8_t>(s.priority),
                                static_cast<uint16_t>(s.syncUniverse)};
        m_packet = e131DataPacket(source, static_cast<uint16_t>(s.universe), m_sequence++,
                                  terminated, dmx);
    } else {
        setE131Frame(m_packet, m_sequence++, terminated, dmx);
    }
    return m_packet;
}

const QByteArray* E131Sink::syncPacket(uint8_t sequence) {
    const auto universe = static_cast<uint16_t>(m_output.settings.syncUniverse);
    if (universe == 0) {
        return nullptr;
    }
    if (m_syncPacket.isEmpty()) {
        m_syncPacket = e131SyncPacket(m_output.cid, universe, sequence);
    } else {
        setE131SyncSequence(m_syncPacket, sequence);
    }
    return &m_syncPacket;
}

Ipv4Address E131Sink::syncGroup() const {
    return m_output.settings.syncUniverse == 0
               ? Ipv4Address()
               : e131MulticastGroup(static_cast<uint16_t>(m_output.settings.syncUniverse));
}

Ipv4Address E131Sink::defaultDestination() const {
    return e131MulticastGroup(static_cast<uint16_t>(m_output.settings.universe));
}

uint16_t E131Sink::standardPort() const {
    return E131Port;
}

const QByteArray& ArtNetSink::packet(const DmxSlots& dmx, bool) {
    if (m_packet.isEmpty()) {
        m_packet = artDmxPacket(static_cast<uint16_t>(m_output.settings.universe), m_sequence, dmx);
    } else {
        setArtDmxFrame(m_packet, m_sequence, dmx);
    }
    m_sequence = nextArtNetSequence(m_sequence);
    return m_packet;
}

QString ArtNetSink::hostMissingText() const {
    return missingHostText(QStringLiteral("в настройках «Сеть (DMX)»"));
}

uint16_t ArtNetSink::standardPort() const {
    return ArtNetPort;
}

std::unique_ptr<NetworkSink> makeNetworkSink(NetworkOutput output) {
    if (output.settings.protocol == NetworkProtocol::ArtNet) {
        return std::make_unique<ArtNetSink>(std::move(output));
    }
    return std::make_unique<E131Sink>(std::move(output));
}
