#include "PlayCommand.h"

#include "CliSupport.h"
#include "DeviceFlags.h"
#include "DmxUniverse.h"
#include "E131Packet.h"
#include "LiveRun.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "PlayProgress.h"
#include "RigDocument.h"
#include "ShowSetUp.h"
#include "StopSignals.h"
#include "TimingLog.h"
#include "TransmissionRules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>

#include <unistd.h>

namespace {
const QString Verb = QStringLiteral("play");

struct PlayOptions {
    bool quiet = false;
    QString timingLog;
    LiveRunSettings run;
    bool music = true;
    bool rig = false;     // the file is a show of several projects
    int syncUniverse = 0; // a rig's, from --sync-universe; 0: the one its parts bring
};

// The first flag given that a show of several projects takes from its own file; empty when none.
QString rigForeignFlag(const QCommandLineParser& parser) {
    for (const char* name : {"device", "lpt-base", "com", "host", "universe", "address", "priority",
                             "interval", "from", "to"}) {
        if (parser.isSet(QLatin1String(name))) {
            return QStringLiteral("%1 не относится к показу из нескольких проектов: устройства "
                                  "частей и время кадра задаёт файл показа")
                .arg(cli::quotedFlag(QLatin1String(name)));
        }
    }
    return {};
}

// The flag whose value the run's checks refuse, in the order they check them; empty when the
// refusal is about no one flag.
QString settingsFlag(const LiveRunSettings& run) {
    if (!isFrameInterval(run.intervalMs)) {
        return QStringLiteral("interval");
    }
    if (!run.network) {
        return {};
    }
    const NetworkSettings& n = *run.network;
    const UniverseRange universes = universeRange(n.protocol);
    if (n.universe < universes.first || n.universe > universes.last) {
        return QStringLiteral("universe");
    }
    if (n.startAddress < FirstDmxAddress || n.startAddress > LastDmxAddress) {
        return QStringLiteral("address");
    }
    if (n.priority < 0 || n.priority > LastPriority) {
        return QStringLiteral("priority");
    }
    if (n.syncUniverse != 0 &&
        (n.syncUniverse < universes.first || n.syncUniverse > universes.last)) {
        return QStringLiteral("sync-universe");
    }
    if (!n.host.isEmpty() && !isWellFormedHost(n.host)) {
        return QStringLiteral("host");
    }
    return {};
}

// The options of the dialog's controls, checked as its controls would allow them.
std::optional<PlayOptions> readOptions(QCommandLineParser& parser, const QStringList& arguments) {
    const cli::DeviceFlags devices;
    const QCommandLineOption repeat(QStringLiteral("repeat"),
                                    QStringLiteral("passes, 1..%1").arg(MostPasses),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption loop(QStringLiteral("loop"), QStringLiteral("repeat endlessly"));
    const QCommandLineOption interval = cli::intervalFlag();
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("start at a time of day"),
                                QStringLiteral("HH:MM:SS"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("print only errors and the summary"));
    const QCommandLineOption timingLog(QStringLiteral("timing-log"),
                                       QStringLiteral("append one row per frame to a CSV file"),
                                       QStringLiteral("FILE.csv"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("play from this frame of the track, from 1"),
                                  QStringLiteral("F"), QStringLiteral("1"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("play up to this frame of the track (its end)"),
                                QStringLiteral("G"), QStringLiteral("0"));
    const QCommandLineOption noMusic(QStringLiteral("no-music"),
                                     QStringLiteral("leave the project's music out"));
    const QCommandLineOption syncUniverse(
        QStringLiteral("sync-universe"),
        QStringLiteral("sacn 1..63999: a synchronisation packet of it after every frame"),
        QStringLiteral("N"));
    devices.addTo(parser);
    parser.addOptions(
        {repeat, loop, interval, at, quiet, timingLog, from, to, noMusic, syncUniverse});
    if (!cli::parse(parser, Verb, arguments)) {
        return std::nullopt;
    }
    PlayOptions o;
    o.music = !parser.isSet(noMusic);
    o.rig = isRigFile(parser.positionalArguments().first());
    LiveRunSettings& run = o.run;
    QString problem = o.rig ? rigForeignFlag(parser) : devices.read(parser, run);
    const auto number = [&](const QCommandLineOption& option, int& target) {
        return cli::flagNumber(parser, option, target, &problem);
    };
    if (parser.isSet(at)) {
        run.startAt = QTime::fromString(parser.value(at), QStringLiteral("H:m:s"));
    }
    int passes = 1;
    const bool sacn = run.network && run.network->protocol == NetworkProtocol::Sacn;
    if (!problem.isEmpty()) {
        // The device's flags have said what is wrong.
    } else if (parser.isSet(syncUniverse) && o.rig) {
        if (number(syncUniverse, o.syncUniverse) &&
            (o.syncUniverse < FirstE131Universe || o.syncUniverse > LastE131Universe)) {
            problem = QStringLiteral("«--sync-universe»: вселенная от 1 до 63999");
        }
    } else if (parser.isSet(syncUniverse) && !sacn) {
        problem = QStringLiteral("«--sync-universe» не относится к устройству %1")
                      .arg(QLatin1String(outputDevices()[run.device].name));
    } else if (parser.isSet(syncUniverse) && !number(syncUniverse, run.network->syncUniverse)) {
        // The flag has said it is no number.
    } else if (parser.isSet(syncUniverse) && run.network->syncUniverse == 0) {
        problem = QStringLiteral("«--sync-universe»: вселенная от 1 до 63999");
    }
    if (!problem.isEmpty()) {
        // Said above.
    } else if (parser.isSet(repeat) && parser.isSet(loop)) {
        problem = QStringLiteral("--repeat и --loop несовместимы");
    } else if (!number(repeat, passes) || !number(interval, run.intervalMs) ||
               !number(from, run.passes.fromFrame) || !number(to, run.passes.toFrame)) {
        // The flag that is no number has said so.
    } else if (passes < 1 || passes > MostPasses) {
        problem = QStringLiteral("«--repeat»: допустимо от 1 до %1 проходов").arg(MostPasses);
    } else if (run.passes.fromFrame < 1) {
        problem = QStringLiteral("--from: кадр трека от 1");
    } else if (parser.isSet(to) && run.passes.toFrame < run.passes.fromFrame) {
        problem = QStringLiteral("--to: кадр не раньше --from");
    } else if (run.startAt && !run.startAt->isValid()) {
        problem = QStringLiteral("--at: время пуска ЧЧ:ММ:СС");
    } else if (const std::optional<LiveRunProblem> p = LiveRun::settingsProblem(run)) {
        // The window's sentence, said of the flag: «--interval»: время кадра должно быть…
        const QString flag = settingsFlag(run);
        problem = flag.isEmpty() ? p->text
                                 : cli::quotedFlag(flag) + QStringLiteral(": ") +
                                       p->text.left(1).toLower() + p->text.mid(1);
    }
    if (!problem.isEmpty()) {
        cli::usageError(Verb, problem);
        return std::nullopt;
    }
    run.passes.RepeatCount = repeatCountField(QString::number(passes)).value;
    run.passes.LoopForever = parser.isSet(loop);
    o.quiet = parser.isSet(quiet);
    o.timingLog = parser.value(timingLog);
    return o;
}

// The handler that was in force before ours. It lives at file scope because a Qt message handler
// is a plain function and cannot capture anything.
QtMessageHandler passedOn = nullptr;

// The sound system's own complaints are in English and about its insides; what they mean for the
// show is said once, in the program's words, where the music is given up.
void withoutSoundSystemTalk(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    // A message can come without a category, and empty text then simply fails the prefix test. The
    // second test goes by the message's own text and catches those not logged under qt.multimedia.
    const bool soundSystem = QLatin1String(context.category ? context.category : "")
                                 .startsWith(QLatin1String("qt.multimedia")) ||
                             message.startsWith(QLatin1String("PulseAudioService"));
    if (!soundSystem && passedOn) {
        passedOn(type, context, message);
    }
}

// What a run to play needs besides its options: the show's length, the names of the channels
// the timing log heads its columns with, how the run starts, and what else is told of it.
struct LiveShow {
    int frames = 0;
    QStringList channelNames;
    std::function<std::optional<LiveRunProblem>(LiveRun&)> start;
    std::function<void(LiveRun&)> listen;
};

int playLive(const PlayOptions& options, const LiveShow& show);

// A show of several projects: the show opened whole, every part's device checked, then one run
// of all of them, with the show's music and none of the parts'.
int playRig(const QString& path, PlayOptions& options) {
    ShowRig rig(&cli::tell);
    QString error;
    if (!rig.open(path, &error)) {
        return cli::refuse(error);
    }
    if (options.syncUniverse != 0 && !rig.hasSacn()) {
        return cli::usageError(
            Verb, QStringLiteral("«--sync-universe»: в показе нет ни одной части sACN"));
    }
    LiveRunSettings show = options.run;
    show.intervalMs = rig.intervalMs();
    if (options.music) {
        rig.attachMusic();
    }
    show.music = rig.music();
    options.run.intervalMs = show.intervalMs;
    const int sync = options.syncUniverse != 0 ? options.syncUniverse : rig.syncUniverse();
    return playLive(options, {rig.document().frames(), rig.document().project(0).ChannelNames,
                              [&](LiveRun& run) { return run.startRig(rig.parts(), show, sync); },
                              [&rig](LiveRun& run) { rig.tellPartChanges(run); }});
}
} // namespace

int runPlayCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    std::optional<PlayOptions> options = readOptions(parser, arguments);
    if (!options) {
        return cli::UsageError;
    }
    if (const QString refusal = cli::hostRefusal(options->run); !refusal.isEmpty()) {
        return cli::refuse(refusal);
    }
    passedOn = qInstallMessageHandler(withoutSoundSystemTalk);
    if (options->rig) {
        return playRig(parser.positionalArguments().first(), *options);
    }
    ShowProject project(&cli::tell);
    QString error;
    // Without its music, whatever is wrong with the sidecar is no matter to the lamps.
    if (!project.open(parser.positionalArguments().first(),
                      options->music ? ShowParts::WithMusic : ShowParts::Track, &error)) {
        return cli::refuse(error);
    }
    const MainModule& state = project.state();
    if (const std::optional<LiveRunProblem> problem = LiveRun::problem(state, options->run)) {
        // On the command line the devices go by their --device names.
        return cli::refuse(problem->kind != LiveRunProblem::Kind::DeviceMismatch
                               ? problem->text
                               : QStringLiteral("%1. Для этого проекта подходят: --device %2.")
                                     .arg(QString::fromUtf8(DeviceMismatchText),
                                          fittingDeviceNames(state.ProjectType)));
    }
    if (options->run.passes.fromFrame > state.TrackFrames) {
        return cli::usageError(
            Verb, QStringLiteral("--from: в треке только %1 кадров").arg(state.TrackFrames));
    }
    options->run.music = project.music();
    const LiveRunSettings& settings = options->run;
    return playLive(*options, {state.TrackFrames,
                               state.ChannelNames,
                               [&](LiveRun& run) { return run.start(state, settings); },
                               {}});
}

namespace {
int playLive(const PlayOptions& options, const LiveShow& show) {
    QString error;
    std::optional<TimingLog> timingLog;
    if (!options.timingLog.isEmpty()) {
        timingLog.emplace(options.timingLog, show.channelNames);
        if (!timingLog->open(&error)) {
            return cli::refuse(error);
        }
    }

    ShowPort port;
    // Some minutes of frames at the fastest speed: the log is written out every second.
    TimingRing ring(8192);
    LiveRun run(port.io());
    if (timingLog) {
        run.setTimingRing(&ring);
    }
    StopSignals stopSignals;
    QEventLoop loop;
    int status = 0;
    bool opened = true;
    QTextStream out(stdout);
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    const TransmissionSettings& passes = options.run.passes;
    PlayProgress progress(
        out, {terminal, options.quiet, passes.LoopForever || passes.RepeatCount > 1, show.frames,
              options.run.intervalMs, terminal ? terminalColumns(STDOUT_FILENO) : 0});
    QObject::connect(&run, &LiveRun::failed, &loop, [&](const QString& failure) {
        opened = false;
        status = cli::refuse(failure);
        loop.quit();
    });
    QObject::connect(&run, &LiveRun::ended, &loop, [&](const QString& failure) {
        if (!failure.isEmpty()) {
            status = cli::refuse(failure);
        }
        loop.quit();
    });
    QObject::connect(&run, &LiveRun::waiting, &loop, [&](const QTime& at, qint64 secondsLeft) {
        progress.showWaiting(at, secondsLeft);
    });
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    const auto writeLog = [&] {
        if (timingLog && status == 0 && !timingLog->write(ring, &error)) {
            status = cli::refuse(error);
            loop.quit();
        }
    };

    QTimer logTimer;
    logTimer.setInterval(1000);
    QObject::connect(&logTimer, &QTimer::timeout, &loop, writeLog);
    QTimer statusLine;
    statusLine.setInterval(progress.updateIntervalMs());
    QObject::connect(&statusLine, &QTimer::timeout, &loop, [&] {
        if (run.state() == LiveRun::State::Playing) {
            progress.show(run.progress());
        }
    });
    if (show.listen) {
        show.listen(run);
    }
    if (const std::optional<LiveRunProblem> problem = show.start(run)) {
        return cli::refuse(problem->text);
    }
    statusLine.setTimerType(Qt::PreciseTimer);
    statusLine.start();
    logTimer.start();
    loop.exec();
    run.stop();
    if (!opened) {
        return status;
    }
    writeLog();
    if (timingLog && ring.lost() > 0 && status == 0) {
        status =
            cli::refuse(QStringLiteral("В журнал времени не попали кадров: %1").arg(ring.lost()));
    }
    progress.finish(run.progress());
    return status;
}
} // namespace
