// Frame timing of the network outputs over UDP on 127.0.0.1 (see FrameTiming.h): the output
// thread sends E1.31 to one receiving socket, the ideal writer datagrams of the same size to
// another, and a reader per socket timestamps every datagram. Loopback delivers at once, so the
// figures show the program's scheduling and the cost of building and sending a packet.
#include "E131Packet.h"
#include "FrameTiming.h"
#include "LoopbackSocket.h"
#include "OutputDevices.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using namespace frametiming;

struct Receiver : LoopbackSocket {
    Arrivals read() const {
        Arrivals arrivals;
        char buf[2048];
        while (arrivals.size() < Frames) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0 || recv(fd, buf, sizeof buf, 0) <= 0) {
                break;
            }
            arrivals.push_back(Clock::now());
        }
        return arrivals;
    }
};
} // namespace

static void BM_UdpFrameTiming(benchmark::State& state) {
    for (auto _ : state) {
        Receiver ours;
        Receiver ideal;
        SinkSettings settings;
        settings.network.settings.host = QStringLiteral("127.0.0.1");
        settings.network.cid = QByteArray(16, '\x42');
        settings.network.port = ours.port();
        settings.network.loopbackOnly = true;

        const int sender = socket(AF_INET, SOCK_DGRAM, 0);
        const QByteArray packet =
            e131DataPacket({settings.network.cid, QStringLiteral("Lumivor"), 100}, 1, 0, false, {});
        Rig rig{outputSinkMaker(outputDeviceIndex(u"sacn"), settings), [&] { return ours.read(); },
                [&] {
                    return sendto(sender, packet.constData(), static_cast<size_t>(packet.size()), 0,
                                  reinterpret_cast<const sockaddr*>(&ideal.address),
                                  sizeof ideal.address) == packet.size();
                },
                [&] { return ideal.read(); }};
        run(state, rig);
        close(sender);
    }
}
BENCHMARK(BM_UdpFrameTiming)->Apply(conditions);
