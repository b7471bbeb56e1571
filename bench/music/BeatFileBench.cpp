// What finding the beats of a five-minute song from its file costs a user: the peak memory and
// the processor time of `lumivor beats --find`, which decodes the file and finds its beats, beside
// plain aubiotrack (the tracker most people would reach for) on the same file, each measured as a
// process of its own.
#include "SyntheticMusic.h"
#include "WavFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Usage {
    double peakMb = 0;
    double workSeconds = 0;
    bool ran = false;
};

// Runs the program with its output discarded, under GNU time: a program spawned from here would
// be charged this process's own peak memory until it started, while GNU time is small.
Usage measured(const QTemporaryDir& dir, std::vector<std::string> argv) {
    const std::string report = dir.filePath(QStringLiteral("usage.txt")).toStdString();
    argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M %U %S", "-o", report});
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Usage usage;
    int status = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        QFile file(QString::fromStdString(report));
        const QList<QByteArray> fields = file.open(QIODevice::ReadOnly)
                                             ? file.readAll().simplified().split(' ')
                                             : QList<QByteArray>();
        if (fields.size() == 3) {
            usage.ran = true;
            usage.peakMb = fields[0].toDouble() / 1024.0;
            usage.workSeconds = fields[1].toDouble() + fields[2].toDouble();
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return usage;
}

// Five minutes of tone bursts at 128 bpm and a project whose music they are.
bool writeSong(const QString& wav, const QString& project) {
    constexpr double LengthMs = 300000;
    const std::vector<float> song = synthetic::render(synthetic::beatTimes(120, 128, LengthMs),
                                                      LengthMs, synthetic::Sound::ToneBursts);
    QList<int16_t> samples(qsizetype(song.size()));
    for (size_t i = 0; i < song.size(); ++i) {
        samples[qsizetype(i)] = int16_t(std::lround(std::clamp(song[i], -1.0f, 1.0f) * 32000));
    }
    const QByteArray bytes = encodeWav(samples, synthetic::Rate);
    QFile file(wav);
    QFile prj(project);
    QFile sidecar(QFileInfo(project).dir().filePath(QStringLiteral("song.lumivor")));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           prj.open(QIODevice::WriteOnly) && prj.write(" 3 \n 0 \n 0 \n") > 0 &&
           sidecar.open(QIODevice::WriteOnly) &&
           sidecar.write(R"({"music": {"file": "song.wav", "offsetMs": 0}})") > 0;
}

void BM_BeatsOfAFiveMinuteFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("song.wav"));
    const QString project = dir.filePath(QStringLiteral("song.prj"));
    if (!writeSong(wav, project)) {
        state.SkipWithError("the song could not be written");
        return;
    }
    Usage lumivor, aubio;
    for (auto _ : state) {
        lumivor = measured(dir, {LUMIVOR_PROGRAM, "beats", project.toStdString(), "--find"});
        aubio = measured(dir, {"aubiotrack", "-i", wav.toStdString()});
    }
    if (!lumivor.ran || !aubio.ran) {
        state.SkipWithError("lumivor beats or aubiotrack did not run");
        return;
    }
    state.counters["peak_mb"] = lumivor.peakMb;
    state.counters["work_s"] = lumivor.workSeconds;
    state.counters["aubio_peak_mb"] = aubio.peakMb;
    state.counters["aubio_work_s"] = aubio.workSeconds;
    state.counters["memory_ratio"] = lumivor.peakMb / aubio.peakMb;
}
BENCHMARK(BM_BeatsOfAFiveMinuteFile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
