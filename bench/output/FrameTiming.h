#pragma once

// The frame timing benchmarks of the live outputs: the transmission's output thread and an ideal
// writer (plain C: absolute deadlines with clock_nanosleep) each send the same 600 frames at
// 50 ms to a receiver of their own, side by side in one run, and a reader per receiver
// timestamps every frame as it arrives. With Arg(1) the window's thread stalls for 200 ms in the
// middle of the run, which must not show in the output thread's figures; with the second
// argument 1 both writers share two cores with eight busy loops (BusyCores.h); with the third
// argument 1 the output thread has only an ordinary user's rights to ask for (OrdinaryUser.h).
#include "OutputSink.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace frametiming {
using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC, as clock_nanosleep
using Arrivals = std::vector<Clock::time_point>;
constexpr int Frames = 600;
constexpr int IntervalMs = 50;

struct Rig {
    SinkMaker ours;                      // the device the output thread sends to
    std::function<Arrivals()> readOurs;  // what arrived from it, until Frames or a silence
    std::function<bool()> writeIdeal;    // the ideal writer's frame; false ends it
    std::function<Arrivals()> readIdeal; // what arrived from the ideal writer
};

// One run of the show through `rig`, with the figures as the benchmark's counters: the drift
// (mean deviation of the last 20 frames minus that of the first 20) and the median and 99th
// percentile of the deviation from start + k * interval, for both writers, and what the output
// thread was granted (SenderTuning.h).
void run(benchmark::State& state, Rig& rig);

// The conditions every device's timing is measured under, one row each: alone, with the window's
// thread stalled, with every core busy, and busy as an ordinary user without real-time priority.
void conditions(benchmark::internal::Benchmark* rows);
} // namespace frametiming
