// Frame timing on the controller's serial line. The transmission's output thread and an ideal
// writer (plain C: absolute deadlines with clock_nanosleep) each send the same 600 frames at
// 50 ms to their own pseudo-terminal, side by side in one run; a reader per terminal timestamps
// every complete 10-byte frame as it arrives. A pseudo-terminal has no baud pacing, so the
// figures show scheduling, not the wire. With Arg(1) the window's thread stalls for 200 ms in
// the middle of the run, which must not show in the output thread's figures.
#include "DeviceSinks.h"
#include "Effect.h"
#include "MainModule.h"
#include "OutputThread.h"
#include "RecordingPortIo.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC, as clock_nanosleep below
constexpr int Frames = 600;
constexpr int IntervalMs = 50;
constexpr int FrameBytes = 10;

struct Pty {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    Pty() {
        openpty(&master, &slave, name, nullptr, nullptr);
        termios raw{};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
    }
    ~Pty() {
        close(master);
        close(slave);
    }
};

// Timestamps the arrival of every complete frame on the master side.
std::vector<Clock::time_point> readFrames(int master) {
    std::vector<Clock::time_point> arrivals;
    size_t total = 0;
    char buf[4096];
    while (arrivals.size() < Frames) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) {
            break;
        }
        const ssize_t n = read(master, buf, sizeof buf);
        const Clock::time_point now = Clock::now();
        if (n <= 0) {
            break;
        }
        total += static_cast<size_t>(n);
        while (total >= (arrivals.size() + 1) * FrameBytes) {
            arrivals.push_back(now);
        }
    }
    return arrivals;
}

// The ideal writer.
void idealWriter(int fd, struct timespec start) {
    const unsigned char frame[FrameBytes] = {0};
    for (int k = 1; k <= Frames; ++k) {
        struct timespec t = start;
        const long long ns = t.tv_nsec + (long long)k * IntervalMs * 1000000LL;
        t.tv_sec += ns / 1000000000LL;
        t.tv_nsec = ns % 1000000000LL;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL);
        if (write(fd, frame, FrameBytes) != FrameBytes) {
            return;
        }
    }
}

struct Figures {
    double driftMs = NAN;
    double p99Ms = NAN;
};

// Deviation of frame k from start + k * interval: the drift is the mean deviation of the last
// 20 frames minus that of the first 20; p99 is the 99th percentile of its magnitude.
Figures figures(const std::vector<Clock::time_point>& arrivals, Clock::time_point start) {
    if (arrivals.size() < 40) {
        return {};
    }
    std::vector<double> dev;
    for (size_t k = 0; k < arrivals.size(); ++k) {
        const Clock::time_point deadline = start + std::chrono::milliseconds(IntervalMs) * (k + 1);
        dev.push_back(std::chrono::duration<double, std::milli>(arrivals[k] - deadline).count());
    }
    const auto mean = [](auto from, auto to) {
        double sum = 0;
        for (auto it = from; it != to; ++it) {
            sum += *it;
        }
        return sum / static_cast<double>(to - from);
    };
    Figures f;
    f.driftMs = mean(dev.end() - 20, dev.end()) - mean(dev.begin(), dev.begin() + 20);
    std::vector<double> magnitude;
    for (double d : dev) {
        magnitude.push_back(std::fabs(d));
    }
    std::sort(magnitude.begin(), magnitude.end());
    f.p99Ms = magnitude[static_cast<size_t>(std::ceil(0.99 * magnitude.size())) - 1];
    return f;
}

struct Show {
    QTemporaryDir dir;
    MainModule state;
    Show() {
        state.ProjectType = 3;
        Effect effect(3, Frames);
        for (int c = 1; c <= Effect::Channels; ++c) {
            for (int f = 1; f <= Frames; ++f) {
                effect.setValue(c, f, static_cast<uint8_t>((c * f) % 16));
            }
        }
        QString error;
        state.TrackCount = 1;
        state.TrackPaths[1] = dir.filePath(QStringLiteral("show.eff"));
        state.TrackFrames = Frames;
        writeEffectFile(state.TrackPaths[1], effect, &error);
    }
};
} // namespace

static void BM_ComFrameTiming(benchmark::State& state) {
    const bool stallWindow = state.range(0) != 0;
    Show show;
    for (auto _ : state) {
        Pty ours;
        Pty ideal;
        qputenv("LUMIVOR_COM1", ours.name);
        RecordingPortIo port;
        OutputThread thread(std::make_unique<TransmissionEngine>(
                                show.state, deviceSink("com", port), TransmissionSettings{}),
                            IntervalMs);
        if (!thread.startOutput()) {
            state.SkipWithError(thread.errorText().toStdString().c_str());
            return;
        }
        std::vector<Clock::time_point> ourArrivals;
        std::vector<Clock::time_point> idealArrivals;
        std::thread ourReader([&] { ourArrivals = readFrames(ours.master); });
        std::thread idealReader([&] { idealArrivals = readFrames(ideal.master); });

        QEventLoop window;
        int shown = 0;
        QObject::connect(&thread, &OutputThread::frameShown, &window, [&](const FrameValues&, int) {
            if (++shown == Frames / 2 && stallWindow) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
        QObject::connect(&thread, &OutputThread::outputEnded, &window, &QEventLoop::quit);

        struct timespec startSpec;
        clock_gettime(CLOCK_MONOTONIC, &startSpec);
        const Clock::time_point start = Clock::now();
        std::thread writer(idealWriter, ideal.slave, startSpec);
        thread.go();
        window.exec();
        thread.stopOutput();
        writer.join();
        ourReader.join();
        idealReader.join();
        qunsetenv("LUMIVOR_COM1");

        const Figures o = figures(ourArrivals, start);
        const Figures i = figures(idealArrivals, start);
        state.counters["frames"] = static_cast<double>(ourArrivals.size());
        state.counters["ours_drift_ms"] = o.driftMs;
        state.counters["ideal_drift_ms"] = i.driftMs;
        state.counters["ours_p99_ms"] = o.p99Ms;
        state.counters["ideal_p99_ms"] = i.p99Ms;
    }
}
BENCHMARK(BM_ComFrameTiming)
    ->ArgName("window_stall")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
