#include "FrameTiming.h"

#include "BusyCores.h"
#include "ChangingShow.h"
#include "OrdinaryUser.h"
#include "OutputThread.h"
#include "RunOpening.h"
#include "TransmissionEngine.h"

#include <QEventLoop>

#include <algorithm>
#include <cmath>
#include <thread>

#include <time.h>

namespace frametiming {
namespace {
// Each deadline is counted from the start and not from the previous wake-up, so a late frame does
// not push back those after it.
void idealWriter(const std::function<bool()>& writeFrame, struct timespec start) {
    for (int k = 1; k <= Frames; ++k) {
        struct timespec t = start;
        // Whole seconds are carried over, as tv_nsec must stay below one second: a start at
        // 980000000 ns plus 50 ms gives 1030000000, so one second and 30000000 ns. The sum is
        // 64-bit because 600 frames come to 30000000000 ns.
        const long long ns = t.tv_nsec + (long long)k * IntervalMs * 1000000LL;
        t.tv_sec += ns / 1000000000LL;
        t.tv_nsec = ns % 1000000000LL;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL);
        if (!writeFrame()) {
            return;
        }
    }
}

struct Figures {
    double driftMs = NAN;
    double p50Ms = NAN;
    double p99Ms = NAN;
};

Figures figures(const Arrivals& arrivals, Clock::time_point start) {
    // Two separate groups of 20 are needed for the drift; with fewer arrivals the figures stay
    // NaN.
    if (arrivals.size() < 40) {
        return {};
    }
    std::vector<double> dev;
    for (size_t k = 0; k < arrivals.size(); ++k) {
        // The index starts at 0 but the first frame is due one interval after the start, hence k +
        // 1.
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
    // Sorted by size regardless of sign, so early frames count like late ones. Of 600 values the
    // median is taken at index 300 and the 99th percentile at 594 - 1 = 593.
    std::sort(magnitude.begin(), magnitude.end());
    f.p50Ms = magnitude[magnitude.size() / 2];
    f.p99Ms = magnitude[static_cast<size_t>(std::ceil(0.99 * magnitude.size())) - 1];
    return f;
}

} // namespace

void run(benchmark::State& state, Rig& rig) {
    const bool stallWindow = state.range(0) != 0;
    const ChangingShow show(Frames);
    // Before the senders start, so that both inherit the two shared cores.
    const BusyCores busy(state.range(1) != 0);
    OutputThread thread(
        std::make_unique<TransmissionEngine>(show.state, rig.ours, TransmissionSettings{}),
        IntervalMs);
    RunOpening opening;
    {
        // The output thread tunes itself first thing, before the opening is told.
        const OrdinaryUser user(state.range(2) != 0);
        opening = openRun(thread);
    }
    if (!opening.opened) {
        state.SkipWithError(opening.error.toStdString().c_str());
        return;
    }
    Arrivals ourArrivals;
    Arrivals idealArrivals;
    std::thread ourReader([&] {
        busy.placeReader();
        ourArrivals = rig.readOurs();
    });
    std::thread idealReader([&] {
        busy.placeReader();
        idealArrivals = rig.readIdeal();
    });

    QEventLoop window;
    int shown = 0;
    QObject::connect(&thread, &OutputThread::frameShown, &window, [&](const FrameValues&, int) {
        if (++shown == Frames / 2 && stallWindow) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    QObject::connect(&thread, &OutputThread::outputEnded, &window, &QEventLoop::quit);

    // The output thread's frames count from its go(), so the run starts right there: whatever
    // keeps this thread from the core afterwards (the writer's start) shifts neither writer.
    struct timespec startSpec;
    clock_gettime(CLOCK_MONOTONIC, &startSpec);
    const Clock::time_point start = Clock::now();
    thread.go();
    std::thread writer(idealWriter, rig.writeIdeal, startSpec);
    window.exec();
    thread.stopOutput();
    writer.join();
    ourReader.join();
    idealReader.join();

    const Figures o = figures(ourArrivals, start);
    const Figures i = figures(idealArrivals, start);
    state.counters["frames"] = static_cast<double>(ourArrivals.size());
    state.counters["ours_drift_ms"] = o.driftMs;
    state.counters["ideal_drift_ms"] = i.driftMs;
    state.counters["ours_p99_ms"] = o.p99Ms;
    state.counters["ideal_p99_ms"] = i.p99Ms;
    state.counters["ours_p50_ms"] = o.p50Ms;
    state.counters["ideal_p50_ms"] = i.p50Ms;
    state.counters["p99_ratio"] = o.p99Ms / i.p99Ms;
    state.counters["busy_loops"] = busy.cores().empty() ? 0 : BusyCores::Loops;
    state.counters["realtime_priority"] = thread.tuning().priority;
    state.counters["minimal_slack"] = thread.tuning().minimalSlack ? 1 : 0;
    state.counters["slice_us"] = static_cast<double>(thread.tuning().sliceNs) / 1000.0;
    state.counters["nice"] = thread.tuning().nice;
    state.counters["by_realtime_kit"] = thread.tuning().byRealtimeKit ? 1 : 0;
}
} // namespace frametiming

void frametiming::conditions(benchmark::internal::Benchmark* rows) {
    rows->ArgNames({"window_stall", "busy_cores", "ordinary_user"})
        ->Args({0, 0, 0})
        ->Args({1, 0, 0})
        ->Args({0, 1, 0})
        ->Args({0, 1, 1})
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}
