// Frame timing of a rig against a single project, side by side in one run: one output thread
// sends a project of 16 channels by sACN to one receiver, another sends a rig of 8 such parts
// (universes 1..8, each frame ended by the synchronisation of universe 9) to another, both at
// 50 ms on 127.0.0.1. A reader per receiver timestamps every datagram. A rig's frame is out when
// its synchronisation arrives, so its lateness is that packet's; the spread is how long the
// frame's packets took from its first data packet to its synchronisation.
#include "ChangingShow.h"
#include "LoopbackSocket.h"
#include "OutputDevices.h"
#include "OutputThread.h"
#include "RigEngine.h"
#include "RunOpening.h"
#include "TransmissionEngine.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int Frames = 600;
constexpr int IntervalMs = 50;
constexpr int Parts = 8;
constexpr int SyncUniverse = Parts + 1;
constexpr int SyncPacketSize = 49;

// Each frame as it arrived: its first packet and its last (a single project's are the same).
struct FrameArrival {
    Clock::time_point first;
    Clock::time_point last;
};

// A rig's nine packets a frame come in a burst: the buffer holds them until the reader is back.
struct Receiver : LoopbackSocket {
    Receiver() : LoopbackSocket(1 << 20) {}

    // Until `Frames` frames or a silence; with `synchronised`, a frame ends at its
    // synchronisation packet, else every datagram is a frame.
    std::vector<FrameArrival> read(bool synchronised) const {
        std::vector<FrameArrival> frames;
        std::optional<Clock::time_point> first;
        char buf[2048];
        while (frames.size() < Frames) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) {
                break;
            }
            const ssize_t size = recv(fd, buf, sizeof buf, 0);
            const Clock::time_point now = Clock::now();
            if (size <= 0) {
                break;
            }
            if (!first) {
                first = now;
            }
            if (!synchronised || size == SyncPacketSize) {
                frames.push_back({*first, now});
                first.reset();
            }
        }
        return frames;
    }
};

double p99(std::vector<double> values) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size()))) - 1];
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// How late each frame's last packet came after start + k * interval.
std::vector<double> lateness(const std::vector<FrameArrival>& frames, Clock::time_point start) {
    std::vector<double> late;
    for (size_t k = 0; k < frames.size(); ++k) {
        late.push_back(std::fabs(
            ms(frames[k].last - (start + std::chrono::milliseconds(IntervalMs) * (k + 1)))));
    }
    return late;
}
} // namespace

static void BM_RigFrameTiming(benchmark::State& state) {
    for (auto _ : state) {
        const ChangingShow show(Frames);
        Receiver single;
        Receiver rig;
        OutputThread one(std::make_unique<TransmissionEngine>(
                             show.state, loopbackSacn(single, 1, 0), TransmissionSettings{}),
                         IntervalMs);
        std::vector<RigEnginePart> parts;
        for (int u = 1; u <= Parts; ++u) {
            const SinkMaker sink = loopbackSacn(rig, u, SyncUniverse);
            parts.push_back({&show.state, sink, sink, QStringLiteral("Часть %1").arg(u)});
        }
        OutputThread eight(std::make_unique<RigEngine>(std::move(parts), TransmissionSettings{}),
                           IntervalMs);
        const RunOpening opened[] = {openRun(one), openRun(eight)};
        for (const RunOpening& o : opened) {
            if (!o.opened) {
                state.SkipWithError(o.error.toStdString().c_str());
                return;
            }
        }
        std::vector<FrameArrival> singleFrames;
        std::vector<FrameArrival> rigFrames;
        std::thread singleReader([&] { singleFrames = single.read(false); });
        std::thread rigReader([&] { rigFrames = rig.read(true); });

        QEventLoop window;
        int ended = 0;
        for (OutputThread* thread : {&one, &eight}) {
            QObject::connect(thread, &OutputThread::outputEnded, &window, [&] {
                if (++ended == 2) {
                    window.quit();
                }
            });
        }
        const Clock::time_point singleStart = Clock::now();
        one.go();
        const Clock::time_point rigStart = Clock::now();
        eight.go();
        window.exec();
        one.stopOutput();
        eight.stopOutput();
        singleReader.join();
        rigReader.join();

        std::vector<double> spread;
        for (const FrameArrival& f : rigFrames) {
            spread.push_back(ms(f.last - f.first));
        }
        const double singleP99 = p99(lateness(singleFrames, singleStart));
        const double rigP99 = p99(lateness(rigFrames, rigStart));
        state.counters["parts"] = Parts;
        state.counters["single_frames"] = static_cast<double>(singleFrames.size());
        state.counters["rig_frames"] = static_cast<double>(rigFrames.size());
        state.counters["single_p99_ms"] = singleP99;
        state.counters["rig_p99_ms"] = rigP99;
        state.counters["rig_minus_single_ms"] = rigP99 - singleP99;
        state.counters["spread_p99_ms"] = p99(spread);
        state.counters["spread_max_ms"] =
            spread.empty() ? NAN : *std::max_element(spread.begin(), spread.end());
    }
}
BENCHMARK(BM_RigFrameTiming)->Iterations(1)->Unit(benchmark::kSecond);
