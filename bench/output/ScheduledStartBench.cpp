// The first frame of a timed start against the wall-clock second it was set for: a window of
// `lumivor schedule`, the second of two windows back to back (its show opened while the first
// still plays), and `lumivor play --at` beside them. Each run is the installed program on the
// controller's line, a pseudo-terminal here, with a 100 ms frame; the reader notes the wall-clock
// moment the first whole frame arrives.
#include "Effect.h"
#include "MainModule.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "PtyArrivals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <vector>

namespace {

// The line carries bytes without frame boundaries, so this length is what tells a whole frame from
// part of one.
constexpr int FrameBytes = 10;
constexpr int Runs = 3;

// A show of 50 frames, dark or with every channel lit, which tells its frames from another's.
QString writeProject(const QTemporaryDir& dir, bool lit = false) {
    MainModule state;
    state.ProjectType = 3;
    const QString name = lit ? QStringLiteral("lit") : QStringLiteral("a");
    const QString effect = dir.filePath(name + QStringLiteral(".eff"));
    QString error;
    Effect frames(3, 50);
    for (int c = 1; c <= Effect::Channels && lit; ++c) {
        for (int f = 1; f <= 50; ++f) {
            frames.setValue(c, f, Effect::MaxValue);
        }
    }
    writeEffectFile(effect, frames, &error);
    state.TrackCount = 1;
    state.TrackPaths[1] = effect;
    state.TrackNames[1] = QStringLiteral("a.eff");
    state.TrackFrames = 50;
    const QString project = dir.filePath(name + QStringLiteral(".prj"));
    saveProjectFile(project, ProjectData::fromState(state), &error);
    return project;
}

// The moment the first frame with a lit channel arrives on the line, on the reader's clock; the
// first two bytes of a controller frame are its start, the rest the levels.
std::optional<std::chrono::steady_clock::time_point> firstLitFrame(int master, int waitMs) {
    QByteArray line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        const auto now = std::chrono::steady_clock::now();
        if (n <= 0) {
            return std::nullopt;
        }
        line.append(buf, n);
        for (qsizetype f = 0; f + FrameBytes <= line.size(); f += FrameBytes) {
            const QByteArray levels = line.mid(f + 2, FrameBytes - 2);
            if (levels.count('\0') != levels.size()) {
                return now;
            }
        }
    }
    return std::nullopt;
}

enum class Start { Schedule, PlayAt, SecondWindow };

// Milliseconds from `second` to the first frame on the line (of the second window: the first lit
// one), or a negative figure when none came.
double firstFrameMs(Start kind, const QTemporaryDir& dir, const QString& project,
                    const QString& lit) {
    const bool scheduled = kind != Start::PlayAt;
    const RawPty pty;

    using Wall = std::chrono::system_clock;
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
        // Back to back, the dark show plays the seconds before the lit one's window.
        const QString before = start.addSecs(-2).toString(QStringLiteral("HH:mm:ss"));
        f.write((kind == Start::SecondWindow
                     ? QStringLiteral(
                           R"({"device": {"kind": "com", "intervalMs": 100, "music": false},
            "entries": [{"project": "%1", "days": [1,2,3,4,5,6,7], "from": "%2", "to": "%3",
                         "atEnd": "stop"},
                        {"project": "%4", "days": [1,2,3,4,5,6,7], "from": "%3", "to": "%5",
                         "atEnd": "stop"}]})")
                           .arg(project, before, from, lit, to)
                     : QStringLiteral(
                           R"({"device": {"kind": "com", "intervalMs": 100, "music": false},
            "entries": [{"project": "%1", "days": [1,2,3,4,5,6,7], "from": "%2", "to": "%3",
                         "atEnd": "stop"}]})")
                           .arg(project, from, to))
                    .toUtf8());
        f.close();
        args = {QStringLiteral("schedule"), file};
    } else {
        args = {QStringLiteral("play"), project, QStringLiteral("--device"), QStringLiteral("com"),
                QStringLiteral("--at"), from,    QStringLiteral("--quiet")};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LUMIVOR_COM1"), QString::fromLocal8Bit(pty.name));
    env.insert(QStringLiteral("LUMIVOR_DMX_LOOPBACK_ONLY"), QStringLiteral("1"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor"), args);

    std::vector<std::chrono::steady_clock::time_point> arrivals;
    if (kind == Start::SecondWindow) {
        if (const auto at = firstLitFrame(pty.master, 8000)) {
            arrivals.push_back(*at);
        }
    } else {
        readArrivals(
            pty.master, FrameBytes, 8000, true, [&] { return arrivals.empty(); }, arrivals);
    }
    const auto wall =
        Wall::now() - (std::chrono::steady_clock::now() -
                       (arrivals.empty() ? std::chrono::steady_clock::now() : arrivals.front()));
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    p.waitForFinished(10000);
    if (arrivals.empty()) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(wall - second).count();
}

} // namespace

static void BM_ScheduledStartFirstFrame(benchmark::State& state) {
    const Start kind = static_cast<Start>(state.range(0));
    std::vector<double> figures;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString project = writeProject(dir);
        const QString lit = writeProject(dir, true);
        for (int i = 0; i < Runs; ++i) {
            figures.push_back(firstFrameMs(kind, dir, project, lit));
        }
    }
    std::sort(figures.begin(), figures.end());
    state.counters["min_ms"] = figures.front();
    state.counters["median_ms"] = figures[figures.size() / 2];
    state.counters["max_ms"] = figures.back();
    state.SetLabel(kind == Start::Schedule       ? "schedule"
                   : kind == Start::SecondWindow ? "schedule, second window back to back"
                                                 : "play --at");
}
BENCHMARK(BM_ScheduledStartFirstFrame)
    ->ArgName("start")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
