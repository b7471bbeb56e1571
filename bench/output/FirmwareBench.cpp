// The largest image the controller header can hold: 65535 frames of a 16-channel,
// 16-gradation track (about 512 KiB), read from its effect files and written to disk.
#include "Effect.h"
#include "FirmwareImage.h"
#include "MainModule.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_LargestControllerImage(benchmark::State& state) {
    QTemporaryDir dir;
    MainModule project;
    project.ProjectType = 3;
    // The frames are spread over several effects, since one holds at most Effect::MaxFrames: with
    // 32000 to an effect, 65535 becomes 32000, 32000 and 1535. That cap also keeps the count
    // within 16 bits.
    int left = MaxControllerFrames;
    while (left > 0) {
        const int16_t frames = static_cast<int16_t>(std::min(left, Effect::MaxFrames));
        Effect effect(3, frames);
        for (int c = 1; c <= Effect::Channels; ++c) {
            for (int f = 1; f <= frames; ++f) {
                effect.setValue(c, f, static_cast<uint8_t>((c + f) % 16));
            }
        }
        QString error;
        // Named by the count before it is raised, while the path is stored under the count after
        // it: e0.eff goes to TrackPaths[1], as the track counts from 1.
        const QString path = dir.filePath(QStringLiteral("e%1.eff").arg(project.TrackCount));
        writeEffectFile(path, effect, &error);
        ++project.TrackCount;
        project.TrackPaths[project.TrackCount] = path;
        project.TrackFrames += frames;
        left -= frames;
    }
    const QString out = dir.filePath(QStringLiteral("image.bin"));
    for (auto _ : state) {
        QString error;
        if (!writeFirmwareFile(out, project, {FirmwareKind::Controller, DefaultSpeedCode},
                               &error)) {
            state.SkipWithError(error.toStdString().c_str());
        }
    }
    // The size of one image times the iterations, from which the library reports bytes per second.
    state.SetBytesProcessed(state.iterations() *
                            firmwareSize(FirmwareKind::Controller, 3, MaxControllerFrames));
}
BENCHMARK(BM_LargestControllerImage)->Unit(benchmark::kMillisecond);
