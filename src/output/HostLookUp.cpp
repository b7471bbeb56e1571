#include "HostLookUp.h"

#include "SystemText.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
// The resolver's own texts are English; the common answers in words, the rest by number.
QString lookUpFailureText(int error) {
    switch (error) {
    case EAI_SYSTEM:
        return systemErrorText(errno);
    case EAI_NONAME:
        return QStringLiteral("такого имени нет");
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
    case EAI_FAMILY:
        return QStringLiteral("у имени нет адреса IPv4");
    case EAI_AGAIN:
        return QStringLiteral("служба имён сейчас не отвечает");
    case EAI_FAIL:
        return QStringLiteral("служба имён не смогла ответить");
    case EAI_MEMORY:
        return QStringLiteral("не хватает памяти");
    default:
        return QStringLiteral("ошибка поиска имени номер %1").arg(error);
    }
}
} // namespace

HostAddresses lookUpHost(const QString& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    HostAddresses result;
    if (error != 0) {
        result.error = lookUpFailureText(error);
        return result;
    }
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            result.addresses.emplace_back(ntohl(in->sin_addr.s_addr));
        }
    }
    freeaddrinfo(found);
    return result;
}

HostLookUp lookUpWithoutWaiting(HostLookUp lookUp) {
    // Shared with the background look-ups, which may outlive the run that started them.
    struct Found {
        std::mutex mutex;
        bool underWay = false;
        std::optional<HostAddresses> latest;
    };
    const auto found = std::make_shared<Found>();
    return [found, lookUp = std::move(lookUp)](const QString& host) -> HostAddresses {
        std::lock_guard lock(found->mutex);
        if (!found->underWay) {
            found->underWay = true;
            std::thread([found, lookUp, host] {
                HostAddresses answer = lookUp(host);
                std::lock_guard lock(found->mutex);
                found->latest = std::move(answer);
                found->underWay = false;
            }).detach();
        }
        if (found->latest) {
            return *found->latest;
        }
        return {{}, QStringLiteral("имя узла ещё ищется")};
    };
}
