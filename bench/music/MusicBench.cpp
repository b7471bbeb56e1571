// The project's music: how long its waveform takes to work out, and how closely the music keeps
// to the frame clock over a whole show and right after a looped part jumps back. With a sound
// output the position is the sink's count of samples played; on a machine without one the player
// keeps its own silent clock.
#include "MusicPlayer.h"
#include "MusicSync.h"
#include "WavFile.h"
#include "Waveform.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

QString writeTone(const QTemporaryDir& dir, int seconds, int rate) {
    QList<int16_t> samples(qsizetype(seconds) * rate);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        // A tone that swells and fades every second, so the peaks differ from frame to frame.
        const double t = double(i) / rate;
        samples[i] = int16_t(20000 * std::sin(M_PI * t) * std::sin(2 * M_PI * 440 * t));
    }
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(encodeWav(samples, rate));
    return path;
}

// Five minutes of CD-rate mono, decoded and folded into 3000 frame peaks.
void BM_WaveformOfFiveMinutes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = writeTone(dir, 300, 44100);
    for (auto _ : state) {
        QString error;
        const std::optional<Waveform> waveform = computeWaveform(file, &error);
        if (!waveform || waveform->peaks.size() != 3000) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(waveform->peaks.data());
    }
}
BENCHMARK(BM_WaveformOfFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1));
    return values[at];
}

// The music following a frame clock at 100 ms a frame on a precise timer for `ticks` frames:
// tick i (from 1) shows the track frame frameAt(i), and where measured(i) holds, the distance
// between the music's reported position and its place by the frame clock is taken, before the
// rule gets to correct it.
void followTheFrameClock(benchmark::State& state, int ticks, const std::function<int(int)>& frameAt,
                         const std::function<bool(int)>& measured) {
    constexpr int IntervalMs = 100;
    QTemporaryDir dir;
    const QString file = writeTone(dir, 70, 8000);
    for (auto _ : state) {
        MusicPlayer player;
        player.setMusic(file, 0);
        player.setInterval(IntervalMs);
        std::vector<double> distances;
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(IntervalMs);
        int tick = 0;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            ++tick;
            const int frame = frameAt(tick);
            if (measured(tick)) {
                const qint64 place = MusicSync::trackTimeOfFrame(frame);
                distances.push_back(std::abs(double(player.position() - place)));
            }
            player.frameShown(frame);
            if (tick == ticks) {
                loop.quit();
            }
        });
        timer.start();
        loop.exec();
        player.stop();
        if (!player.errorText().isEmpty()) {
            state.SkipWithError(player.errorText().toStdString().c_str());
            break;
        }
        state.counters["median_ms"] = percentile(distances, 0.5);
        state.counters["p99_ms"] = percentile(distances, 0.99);
        state.counters["max_ms"] = percentile(distances, 1.0);
    }
}

// A 60 s show, measured at every frame after the first second.
void BM_MusicFollowsTheFrameClock(benchmark::State& state) {
    followTheFrameClock(
        state, 600, [](int tick) { return tick; }, [](int tick) { return tick > 10; });
}
BENCHMARK(BM_MusicFollowsTheFrameClock)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A looped part of 2 s from the track's 10th second, for 60 s: the music jumps back 29 times,
// and is measured at the three frames after every jump.
void BM_MusicJumpsBackWithALoopedPart(benchmark::State& state) {
    constexpr int First = 101;
    constexpr int Frames = 20;
    followTheFrameClock(
        state, 600, [](int tick) { return First + (tick - 1) % Frames; },
        [](int tick) {
            const int inPass = (tick - 1) % Frames;
            return tick > Frames && inPass >= 1 && inPass <= 3;
        });
}
BENCHMARK(BM_MusicJumpsBackWithALoopedPart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
