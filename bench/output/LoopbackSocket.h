#pragma once

#include "OutputDevices.h"

#include <cstdint>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A datagram socket bound to an ephemeral port of 127.0.0.1: the far side of the network
// benchmarks, so that nothing they send leaves the machine.
struct LoopbackSocket {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};

    // `receiveBuffer` bytes of the kernel's buffer when above 0: room for bursts of packets that
    // a reader takes a little later.
    explicit LoopbackSocket(int receiveBuffer = 0) {
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        if (receiveBuffer > 0) {
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
    }
    ~LoopbackSocket() { close(fd); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    uint16_t port() const { return ntohs(address.sin_port); }
};

// sACN of `universe` sent to `to`, with `syncUniverse` in its packets; a sink that sends the
// synchronisation itself when that is 0, else one whose synchronisation a rig sends.
inline SinkMaker loopbackSacn(const LoopbackSocket& to, int universe, int syncUniverse) {
    SinkSettings settings;
    settings.network.settings.host = QStringLiteral("127.0.0.1");
    settings.network.settings.universe = universe;
    settings.network.settings.syncUniverse = syncUniverse;
    settings.network.syncsItself = syncUniverse == 0;
    settings.network.cid = QByteArray(16, '\x42');
    settings.network.port = to.port();
    settings.network.loopbackOnly = true;
    return outputSinkMaker(outputDeviceIndex(u"sacn"), settings);
}
