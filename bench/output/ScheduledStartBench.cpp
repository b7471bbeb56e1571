// The first frame of a timed start against the wall-clock second it was set for: a window of
// `lumivor schedule`, and `lumivor play --at` beside it. Each run is the installed program on the
// controller's line, a pseudo-terminal here, with a 100 ms frame; the reader notes the wall-clock
// moment the first whole frame arrives.
#include "Effect.h"
#include "MainModule.h"
#include "ProjectFile.h"
#include "PtyArrivals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <vector>

namespace {

// The line carries bytes without frame boundaries, so this length is what tells a whole frame from
// part of one.
constexpr int FrameBytes = 10;
constexpr int Runs = 3;

QString writeProject(const QTemporaryDir& dir) {
    MainModule state;
    state.ProjectType = 3;
    const QString effect = dir.filePath(QStringLiteral("a.eff"));
    QString error;
    writeEffectFile(effect, Effect(3, 50), &error);
    state.TrackCount = 1;
    state.TrackPaths[1] = effect;
    state.TrackNames[1] = QStringLiteral("a.eff");
    // Matches the 50 frames of the single effect. At 100 ms a frame the track lasts 5 s, longer
    // than the 3 s window, so the show does not run out inside it.
    state.TrackFrames = 50;
    const QString project = dir.filePath(QStringLiteral("show.prj"));
    saveProjectFile(project, ProjectData::fromState(state), &error);
    return project;
}

// Milliseconds from `second` to the first frame on the line, or a negative figure when none came.
double firstFrameMs(bool scheduled, const QTemporaryDir& dir, const QString& project) {
    const RawPty pty;

    using Wall = std::chrono::system_clock;
    // The times passed on have whole seconds only, so the target is rounded up before the 3 s of
    // start-up room are added. At 12:00:00.4 it becomes 12:00:04, 3.6 s ahead.
    const auto second =
        std::chrono::ceil<std::chrono::seconds>(Wall::now()) + std::chrono::seconds(3);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(second.time_since_epoch()).count(),
        QTimeZone::utc());
    const QString from = start.toString(QStringLiteral("HH:mm:ss"));
    const QString to = start.addSecs(3).toString(QStringLiteral("HH:mm:ss"));
    QStringList args;
    if (scheduled) {
        const QString file = dir.filePath(QStringLiteral("schedule.json"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // All seven weekdays are listed so the window applies on whatever day the benchmark runs.
        // The three-argument arg() substitutes in one pass, so a percent sign in the project path
        // cannot be taken for a later placeholder.
        f.write(QStringLiteral(R"({"device": {"kind": "com", "intervalMs": 100, "music": false},
            "entries": [{"project": "%1", "days": [1,2,3,4,5,6,7], "from": "%2", "to": "%3",
                         "atEnd": "stop"}]})")
                    .arg(project, from, to)
                    .toUtf8());
        // Closing flushes the text to disk before the program is started to read it.
        f.close();
        args = {QStringLiteral("schedule"), file};
    } else {
        args = {QStringLiteral("play"), project, QStringLiteral("--device"), QStringLiteral("com"),
                QStringLiteral("--at"), from,    QStringLiteral("--quiet")};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The start and end times were formatted in UTC, so the program's local time has to be UTC
    // too, or the window would be off by the host's offset.
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LUMIVOR_COM1"), QString::fromLocal8Bit(pty.name));
    env.insert(QStringLiteral("LUMIVOR_DMX_LOOPBACK_ONLY"), QStringLiteral("1"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor"), args);

    std::vector<std::chrono::steady_clock::time_point> arrivals;
    // Reading goes on only while no frame has arrived, so the first one ends it.
    readArrivals(
        pty.master, FrameBytes, 8000, true, [&] { return arrivals.empty(); }, arrivals);
    // Arrivals are stamped on the steady clock, so the frame's age is taken from the wall clock's
    // present: 2 ms old at 12:00:04.007 means it came at 12:00:04.005, a figure of 5 ms. With no
    // arrival the value is not used.
    const auto wall =
        Wall::now() - (std::chrono::steady_clock::now() -
                       (arrivals.empty() ? std::chrono::steady_clock::now() : arrivals.front()));
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    // Lets this run end before the next one rewrites schedule.json.
    p.waitForFinished(10000);
    if (arrivals.empty()) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(wall - second).count();
}

} // namespace

static void BM_ScheduledStartFirstFrame(benchmark::State& state) {
    const bool scheduled = state.range(0) == 0;
    std::vector<double> figures;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString project = writeProject(dir);
        for (int i = 0; i < Runs; ++i) {
            figures.push_back(firstFrameMs(scheduled, dir, project));
        }
    }
    std::sort(figures.begin(), figures.end());
    state.counters["min_ms"] = figures.front();
    // Three sorted figures put the median at index 1.
    state.counters["median_ms"] = figures[figures.size() / 2];
    state.counters["max_ms"] = figures.back();
    state.SetLabel(scheduled ? "schedule" : "play --at");
}
// One iteration already holds three runs, each waiting 3 to 4 s for its second, so the library
// must not choose a count itself.
BENCHMARK(BM_ScheduledStartFirstFrame)
    ->ArgName("play_at")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
