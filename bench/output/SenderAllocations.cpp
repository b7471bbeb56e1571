// How often the thread that sends a run's frames allocates memory once the frames run, for each
// kind of device: an allocation can wait on the allocator's lock, or on the kernel for a page,
// just when a frame falls due. Every allocation of the process is counted while the run goes and
// the benchmark's own thread only looks at the run's progress, so the count is the sending
// thread's (and the far side's, which reads into a buffer of its own).
#include "ChangingShow.h"
#include "DeviceSinks.h"
#include "LoopbackSocket.h"
#include "OutputThread.h"
#include "PortIo.h"
#include "PtyArrivals.h"
#include "RecordingPortIo.h"
#include "RigEngine.h"
#include "RunOpening.h"
#include "TransmissionEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// glibc's own allocator under the names every library calls; this program counts each call.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

namespace {
std::atomic<long long> g_allocations{0};
} // namespace

extern "C" void* malloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {
constexpr int Frames = 400;
constexpr int IntervalMs = 5;
// The first frames open the device and read the effect; the count starts after them.
constexpr int SettledFrames = 20;

// The far side of a device: takes what arrives into a buffer of its own until told to stop.
class FarSide {
public:
    explicit FarSide(int fd) : m_fd(fd), m_reader([this] { read(); }) {}
    ~FarSide() {
        m_stop = true;
        m_reader.join();
    }

private:
    void read() {
        char buf[4096];
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && ::read(m_fd, buf, sizeof buf) <= 0) {
                return;
            }
        }
    }
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
};

using EngineMaker = std::function<std::unique_ptr<FrameEngine>(const MainModule& show)>;

void countAllocations(benchmark::State& state, const EngineMaker& engine) {
    const ChangingShow show(Frames);
    OutputThread thread(engine(show.state), IntervalMs);
    // The window follows every frame, as a live run's does.
    QObject window;
    int heard = 0;
    QObject::connect(&thread, &OutputThread::frameShown, &window,
                     [&heard](const FrameValues&, int) { ++heard; });
    if (const RunOpening opening = openRun(thread); !opening.opened) {
        state.SkipWithError(opening.error.toStdString().c_str());
        return;
    }
    thread.go();
    const auto framesSent = [&thread] { return thread.progress().timing.framesSent; };
    while (framesSent() < SettledFrames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const long long before = g_allocations.load();
    const int from = framesSent();
    while (framesSent() < Frames - 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const long long allocations = g_allocations.load() - before;
    const int frames = framesSent() - from;
    thread.stopOutput();
    benchmark::DoNotOptimize(heard);
    state.counters["frames"] = frames;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["per_frame"] = static_cast<double>(allocations) / frames;
}

void countAllocations(benchmark::State& state, const SinkMaker& sink) {
    countAllocations(state, [&sink](const MainModule& show) {
        return std::make_unique<TransmissionEngine>(show, sink, TransmissionSettings{1, false});
    });
}

} // namespace

static void BM_SenderAllocations_E131(benchmark::State& state) {
    for (auto _ : state) {
        const LoopbackSocket receiver;
        const FarSide far(receiver.fd);
        countAllocations(state, loopbackSacn(receiver, 1, 0));
    }
}
BENCHMARK(BM_SenderAllocations_E131)->Iterations(1)->Unit(benchmark::kSecond);

// A rig of four sACN parts, each frame of them ended by one synchronisation.
static void BM_SenderAllocations_RigE131(benchmark::State& state) {
    for (auto _ : state) {
        const LoopbackSocket receiver;
        const FarSide far(receiver.fd);
        countAllocations(state, [&receiver](const MainModule& show) {
            std::vector<RigEnginePart> parts;
            for (int u = 1; u <= 4; ++u) {
                const SinkMaker sink = loopbackSacn(receiver, u, 5);
                parts.push_back({&show, sink, sink, QStringLiteral("Часть %1").arg(u)});
            }
            return std::make_unique<RigEngine>(std::move(parts), TransmissionSettings{1, false});
        });
    }
}
BENCHMARK(BM_SenderAllocations_RigE131)->Iterations(1)->Unit(benchmark::kSecond);

static void BM_SenderAllocations_Com(benchmark::State& state) {
    for (auto _ : state) {
        const RawPty pty;
        qputenv("LUMIVOR_COM1", pty.name);
        RecordingPortIo port;
        {
            const FarSide far(pty.master);
            countAllocations(state, deviceSink("com", port));
        }
        qunsetenv("LUMIVOR_COM1");
    }
}
BENCHMARK(BM_SenderAllocations_Com)->Iterations(1)->Unit(benchmark::kSecond);

namespace {
// A parallel port that takes every write: what is counted is the program's part of a frame.
class TakingPort : public PortIo {
public:
    bool InitializeWinIo() override { return true; }
    bool ShutdownWinIo() override { return true; }
    bool SetPortVal(uint16_t, uint32_t, uint8_t) override { return true; }
    bool InstallWinIoDriver(const QString&, bool) override { return true; }
    bool RemoveWinIoDriver() override { return true; }
};
} // namespace

static void BM_SenderAllocations_Lpt16(benchmark::State& state) {
    for (auto _ : state) {
        TakingPort port;
        countAllocations(state, deviceSink("lpt16", port));
    }
}
BENCHMARK(BM_SenderAllocations_Lpt16)->Iterations(1)->Unit(benchmark::kSecond);
