// Frame timing on the controller's serial line (see FrameTiming.h), each writer to its own
// pseudo-terminal, the readers counting complete 10-byte frames. A pseudo-terminal has no baud
// pacing, so the figures show scheduling, not the wire.
#include "DeviceSinks.h"
#include "FrameTiming.h"
#include "PtyArrivals.h"
#include "RecordingPortIo.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {
using namespace frametiming;
constexpr int FrameBytes = 10;

// Timestamps the arrival of every complete frame on the master side.
Arrivals readFrames(int master) {
    Arrivals arrivals;
    readArrivals(
        master, FrameBytes, 5000, true, [&] { return arrivals.size() < Frames; }, arrivals);
    return arrivals;
}

} // namespace

static void BM_ComFrameTiming(benchmark::State& state) {
    for (auto _ : state) {
        RawPty ours;
        RawPty ideal;
        qputenv("LUMIVOR_COM1", ours.name);
        RecordingPortIo port;
        const unsigned char frame[FrameBytes] = {0};
        Rig rig{deviceSink("com", port), [&] { return readFrames(ours.master); },
                [&] { return write(ideal.slave, frame, FrameBytes) == FrameBytes; },
                [&] { return readFrames(ideal.master); }};
        run(state, rig);
        qunsetenv("LUMIVOR_COM1");
    }
}
BENCHMARK(BM_ComFrameTiming)->Apply(conditions);
