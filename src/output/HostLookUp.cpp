/*
 * Asks getaddrinfo for a host's IPv4 addresses, blocking until it answers, and returns them in
 * host byte order or with the reason for the failure.
 */
#include "HostLookUp.h"

#include <cerrno>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

HostAddresses lookUpHost(const QString& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps an address from being listed once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    HostAddresses result;
    if (error != 0) {
        // EAI_SYSTEM means that the actual reason is in errno.
        result.error = error == EAI_SYSTEM ? qt_error_string(errno)
                                           : QString::fromLocal8Bit(gai_strerror(error));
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
