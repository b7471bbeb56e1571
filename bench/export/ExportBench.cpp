// Exporting the demo show (the 16-channel project on the house scene and its picture) as an
// animated GIF and, when ffmpeg is installed, as an MP4 video: frames per second of the export
// and the size of the file per frame; beside them the same show as a zstd FSEQ sequence for show
// players, alone and as eight parts of a rig.
#include "AnimationFormats.h"
#include "FileIo.h"
#include "FseqCommand.h"
#include "GifEncoder.h"
#include "MainModule.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "RigDocument.h"
#include "ShowExport.h"
#include "TrackModel.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Loads the show once, in the constructor. If either file cannot be read, problem takes the error
// text and the other members keep their defaults, so problem has to be looked at before the rest
// is used.
struct DemoShow {
    DemoShow() {
        QString error;
        const QString examples = QStringLiteral(LUMIVOR_EXAMPLES);
        const std::optional<ProjectData> project =
            readProjectFile(examples + QStringLiteral("/controller16/demo.prj"), &error);
        const std::optional<Scene> house =
            readSceneFile(examples + QStringLiteral("/house.scn"), &error);
        if (!project || !house) {
            problem = error.toStdString();
            return;
        }
        project->applyTo(state);
        // Worked out from the state that applyTo has just filled, so it has to follow that call.
        state.TrackFrames = trackFrameTotal(state);
        scene = *house;
        picture = QImage(examples + QStringLiteral("/house.png"));
    }

    MainModule state;
    Scene scene;
    QImage picture;
    std::string problem;
};

void exportDemo(benchmark::State& bench, const QString& name) {
    // Loaded before the timed loop, so that reading the project does not count towards the export,
    // and kept alive for each ShowExport made from it.
    const DemoShow demo;
    if (!demo.problem.empty()) {
        bench.SkipWithError(demo.problem.c_str());
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    int frames = 0;
    for (auto _ : bench) {
        QString error;
        // The path is the same in every iteration, so the file measured at the end is that of the
        // last one.
        std::unique_ptr<FrameEncoder> encoder = makeAnimationEncoder(path, &error);
        if (!encoder) {
            bench.SkipWithError(error.toStdString().c_str());
            return;
        }
        ShowExport show(demo.state, demo.scene, demo.picture, {}, *encoder);
        show.start();
        // The work is done in step() itself, so the body stays empty. The loop also ends on a
        // failure, which is why the state is tested for Done afterwards.
        while (show.step() == ShowExport::State::Running) {
        }
        if (show.state() != ShowExport::State::Done) {
            bench.SkipWithError(show.errorText().toStdString().c_str());
            return;
        }
        frames = show.framesDone();
    }
    bench.counters["frames"] = frames;
    // The frames of one iteration are multiplied by the iterations and divided by the measured
    // time: 600 frames exported 3 times in 6 s would give 300 per second.
    bench.counters["frames_per_s"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
    // The divisor is at least 1, so an export of no frames does not divide by zero.
    bench.counters["bytes_per_frame"] =
        static_cast<double>(QFileInfo(path).size()) / std::max(frames, 1);
}

void BM_ExportDemoShowToGif(benchmark::State& bench) {
    exportDemo(bench, QStringLiteral("demo.gif"));
}
BENCHMARK(BM_ExportDemoShowToGif)->Unit(benchmark::kMillisecond);

void BM_ExportDemoShowToMp4(benchmark::State& bench) {
    // Tested first, so that a machine without ffmpeg reports a skip before the demo show is
    // loaded.
    if (findFfmpeg().isEmpty()) {
        bench.SkipWithError("ffmpeg is not installed");
        return;
    }
    exportDemo(bench, QStringLiteral("demo.mp4"));
}
BENCHMARK(BM_ExportDemoShowToMp4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The track walked into DMX levels, compressed and written, as `render -o show.fseq` does.
void BM_ExportDemoShowToFseq(benchmark::State& bench) {
    const DemoShow demo;
    if (!demo.problem.empty()) {
        bench.SkipWithError(demo.problem.c_str());
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.fseq"));
    uint32_t frames = 0;
    for (auto _ : bench) {
        QString error;
        const std::optional<FseqSequence> sequence = showSequence(demo.state, QString(), &error);
        const QByteArray bytes =
            sequence ? fseqFileBytes(*sequence, FseqCompression::Zstd, 1, &error) : QByteArray();
        if (bytes.isEmpty() || !saveAtomically(path, bytes, &error)) {
            bench.SkipWithError(error.toStdString().c_str());
            return;
        }
        frames = sequence->frameCount();
    }
    bench.counters["frames"] = frames;
    bench.counters["frames_per_s"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
    bench.counters["bytes_per_frame"] =
        static_cast<double>(QFileInfo(path).size()) / std::max<uint32_t>(frames, 1);
}
BENCHMARK(BM_ExportDemoShowToFseq)->Unit(benchmark::kMillisecond);

// A rig of eight parts, the demo show on sACN universes 1..8, laid out and compressed as
// `render show.rig -o show.fseq --compress zstd` does once the rig is open.
void BM_ExportRigToFseq(benchmark::State& bench) {
    QTemporaryDir dir;
    QString parts;
    for (int universe = 1; universe <= 8; ++universe) {
        parts += QStringLiteral(R"(%1{"project": "%2/controller16/demo.prj", "device": )"
                                R"({"kind": "sacn", "host": "127.0.0.1", "universe": %3}})")
                     .arg(universe == 1 ? QString() : QStringLiteral(", "),
                          QStringLiteral(LUMIVOR_EXAMPLES))
                     .arg(universe);
    }
    const QString file = dir.filePath(QStringLiteral("show.rig"));
    QString error;
    RigDocument rig;
    std::optional<RigOutputs> outputs;
    if (saveAtomically(file, QStringLiteral("{\"parts\": [%1]}").arg(parts).toUtf8(), &error) &&
        rig.open(file, &error)) {
        outputs = rigOutputs(rig, &error);
    }
    if (!outputs) {
        bench.SkipWithError(error.toStdString().c_str());
        return;
    }
    uint32_t frames = 0;
    qsizetype bytes = 0;
    for (auto _ : bench) {
        const std::optional<FseqSequence> sequence = rigSequence(rig, *outputs, &error);
        const QByteArray written =
            sequence ? fseqFileBytes(*sequence, FseqCompression::Zstd, 1, &error) : QByteArray();
        if (written.isEmpty()) {
            bench.SkipWithError(error.toStdString().c_str());
            return;
        }
        frames = sequence->frameCount();
        bytes = written.size();
    }
    bench.counters["frames"] = frames;
    bench.counters["frames_per_s"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
    bench.counters["bytes_per_frame"] = static_cast<double>(bytes) / std::max<uint32_t>(frames, 1);
}
BENCHMARK(BM_ExportRigToFseq)->Unit(benchmark::kMillisecond);

} // namespace
