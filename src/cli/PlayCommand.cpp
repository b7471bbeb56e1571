#include "PlayCommand.h"

#include "CliSupport.h"
#include "MainModule.h"
#include "MusicPlayer.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "OutputThread.h"
#include "PlayProgress.h"
#include "PortIo.h"
#include "ProgramSettings.h"
#include "ProjectDocument.h"
#include "SourceId.h"
#include "StopSignals.h"
#include "TimingLog.h"
#include "TransmissionRules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

namespace {
const QString Verb = QStringLiteral("play");

struct PlayOptions {
    bool quiet = false;
    QString timingLog;
    int device = 0;
    SinkSettings sink;
    NetworkSettings network;
    TransmissionSettings settings;
    int interval = 100;
    std::optional<QTime> at;
    bool music = true;
};

// The options of the dialog's controls, checked as its controls would allow them.
std::optional<PlayOptions> readOptions(QCommandLineParser& parser, const QStringList& arguments) {
    const QCommandLineOption device(QStringLiteral("device"), outputDeviceNames(),
                                    QStringLiteral("DEVICE"),
                                    QLatin1String(outputDevices().front().name));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("passes, 1..255"),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption loop(QStringLiteral("loop"), QStringLiteral("repeat endlessly"));
    const QCommandLineOption interval(QStringLiteral("interval"),
                                      QStringLiteral("ms per frame, 50..1000 in steps of 50"),
                                      QStringLiteral("MS"), QStringLiteral("100"));
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("start at a time of day"),
                                QStringLiteral("HH:MM:SS"));
    const QCommandLineOption lptBase(QStringLiteral("lpt-base"), QStringLiteral("378 or 278"),
                                     QStringLiteral("BASE"), QStringLiteral("378"));
    const QCommandLineOption com(QStringLiteral("com"), QStringLiteral("COM port 1..10"),
                                 QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("print only errors and the summary"));
    const QCommandLineOption timingLog(QStringLiteral("timing-log"),
                                       QStringLiteral("append one row per frame to a CSV file"),
                                       QStringLiteral("FILE.csv"));
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("the node's IPv4 address or name (sacn without "
                                                 "it: the universe's multicast group)"),
                                  QStringLiteral("HOST"));
    const QCommandLineOption universe(QStringLiteral("universe"),
                                      QStringLiteral("sacn 1..63999, artnet 0..32767"),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("DMX address of channel 1, 1..497"),
                                     QStringLiteral("A"), QStringLiteral("1"));
    const QCommandLineOption priority(QStringLiteral("priority"), QStringLiteral("sacn 0..200"),
                                      QStringLiteral("P"), QStringLiteral("100"));
    const QCommandLineOption noMusic(QStringLiteral("no-music"),
                                     QStringLiteral("leave the project's music out"));
    parser.addOptions({device, repeat, loop, interval, at, lptBase, com, quiet, timingLog, host,
                       universe, address, priority, noMusic});
    if (!cli::parse(parser, Verb, arguments)) {
        return std::nullopt;
    }
    PlayOptions o;
    o.music = !parser.isSet(noMusic);
    o.device = outputDeviceIndex(parser.value(device));
    bool repeatOk = false;
    const int passes = parser.value(repeat).toInt(&repeatOk);
    bool intervalOk = false;
    o.interval = parser.value(interval).toInt(&intervalOk);
    bool comOk = false;
    o.sink.ComPort = parser.value(com).toInt(&comOk);
    const QString base = parser.value(lptBase);
    // The network flags alone say where a network run goes, so a command line means the same on
    // every machine whatever its saved settings.
    const std::optional<NetworkProtocol> protocol =
        o.device >= 0 ? outputDevices()[o.device].network : std::nullopt;
    o.network.protocol = protocol.value_or(NetworkProtocol::Sacn);
    o.network.host = parser.value(host);
    bool universeOk = false;
    o.network.universe = parser.value(universe).toInt(&universeOk);
    bool addressOk = false;
    o.network.startAddress = parser.value(address).toInt(&addressOk);
    bool priorityOk = false;
    o.network.priority = parser.value(priority).toInt(&priorityOk);
    const UniverseRange universes = universeRange(o.network.protocol);
    QString problem;
    if (o.device < 0) {
        problem = QStringLiteral("--device must be ") + outputDeviceNames();
    } else if (parser.isSet(repeat) && parser.isSet(loop)) {
        problem = QStringLiteral("--repeat and --loop exclude each other");
    } else if (!repeatOk) {
        problem = QStringLiteral("--repeat needs a whole number");
    } else if (!intervalOk || o.interval < 50 || o.interval > 1000 || o.interval % 50 != 0) {
        problem = QStringLiteral("--interval must be 50..1000 in steps of 50");
    } else if (!comOk || o.sink.ComPort < 1 || o.sink.ComPort > 10) {
        problem = QStringLiteral("--com must be 1..10");
    } else if (base != QLatin1String("378") && base != QLatin1String("278")) {
        problem = QStringLiteral("--lpt-base must be 378 or 278");
    } else if (protocol && (!universeOk || o.network.universe < universes.first ||
                            o.network.universe > universes.last)) {
        problem = QStringLiteral("--universe must be %1..%2 for %3")
                      .arg(universes.first)
                      .arg(universes.last)
                      .arg(parser.value(device));
    } else if (protocol && (!addressOk || o.network.startAddress < FirstDmxAddress ||
                            o.network.startAddress > LastDmxAddress)) {
        problem =
            QStringLiteral("--address must be %1..%2").arg(FirstDmxAddress).arg(LastDmxAddress);
    } else if (protocol &&
               (!priorityOk || o.network.priority < 0 || o.network.priority > LastPriority)) {
        problem = QStringLiteral("--priority must be 0..%1").arg(LastPriority);
    } else if (protocol && !o.network.host.isEmpty() && !isWellFormedHost(o.network.host)) {
        problem = QStringLiteral("--host must be an IPv4 address or a host name");
    } else if (parser.isSet(at)) {
        o.at = QTime::fromString(parser.value(at), QStringLiteral("H:m:s"));
        if (!o.at->isValid()) {
            problem = QStringLiteral("--at must be a time of day HH:MM:SS");
        }
    }
    if (!problem.isEmpty()) {
        cli::usageError(Verb, problem);
        return std::nullopt;
    }
    o.settings.RepeatCount = repeatCountField(QString::number(passes)).value;
    o.settings.LoopForever = parser.isSet(loop);
    o.quiet = parser.isSet(quiet);
    o.timingLog = parser.value(timingLog);
    o.sink.LptBase = base == QLatin1String("378") ? LptBase378 : LptBase278;
    return o;
}
} // namespace

int runPlayCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const std::optional<PlayOptions> options = readOptions(parser, arguments);
    if (!options) {
        return cli::UsageError;
    }
    MainModule state;
    ProjectDocument project(state);
    QString error;
    QString notice;
    if (!project.open(parser.positionalArguments().first(), &error, &notice)) {
        return cli::refuse(error);
    }
    if (!outputDevices()[options->device].accepts(state.ProjectType)) {
        return cli::refuse(QString::fromUtf8(DeviceMismatchText));
    }
    if (state.TrackCount == 0) {
        return cli::refuse(QStringLiteral("Трек пуст и выводить нечего!"));
    }

    std::optional<TimingLog> timingLog;
    if (!options->timingLog.isEmpty()) {
        timingLog.emplace(options->timingLog);
        if (!timingLog->open(&error)) {
            return cli::refuse(error);
        }
    }

    std::unique_ptr<PortIo> port = makePortIo();
    // As in the window: output runs whether or not the port layer reports itself ready.
    port->InitializeWinIo();
    SinkSettings sink = options->sink;
    sink.port = port.get();
    if (outputDevices()[options->device].network) {
        // The identity is this user's, not a setting of the run: receivers know the program by it.
        sink.network =
            networkOutput(options->network, sourceCid(*openProgramSettings()), state.ProjectType);
    }
    OutputThread thread(std::make_unique<TransmissionEngine>(
                            state, outputSinkMaker(options->device, sink), options->settings),
                        options->interval);
    // Some minutes of frames at the fastest speed: the log is written out every second.
    TimingRing ring(8192);
    if (timingLog) {
        thread.setTimingRing(&ring);
    }
    StopSignals stopSignals;
    if (!thread.startOutput()) {
        port->ShutdownWinIo();
        return cli::refuse(thread.errorText());
    }

    // The music follows the frames as they go out; whatever is wrong with it is told and the
    // lamps go on without it.
    MusicPlayer music;
    if (options->music) {
        if (!notice.isEmpty()) {
            QTextStream(stderr) << "lumivor: " << notice.replace(u'\n', u' ') << "\n";
        }
        if (const std::optional<ProjectMusic>& attached = project.music().music();
            attached && !project.musicMissing()) {
            music.setInterval(options->interval);
            music.setMusic(attached->file, attached->offsetMs);
            QObject::connect(&thread, &OutputThread::frameShown, &music,
                             [&music](const FrameValues&, int shown) { music.frameShown(shown); });
            QObject::connect(&music, &MusicPlayer::failed, &music, [](const QString& message) {
                QTextStream(stderr) << "lumivor: " << QString(message).replace(u'\n', u' ') << "\n";
            });
        }
    }

    QEventLoop loop;
    int status = 0;
    QTextStream out(stdout);
    PlayProgress progress(out,
                          {static_cast<bool>(::isatty(STDOUT_FILENO)), options->quiet,
                           options->settings.LoopForever, state.TrackFrames, options->interval});
    QObject::connect(&thread, &OutputThread::outputEnded, &loop, [&](const QString& failure) {
        if (!failure.isEmpty()) {
            status = cli::refuse(failure);
        }
        loop.quit();
    });
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    const auto writeLog = [&] {
        if (timingLog && status == 0 && !timingLog->write(ring, &error)) {
            status = cli::refuse(error);
            loop.quit();
        }
    };

    TimedStart timedStart;
    bool started = !options->at;
    QTimer logTimer;
    logTimer.setInterval(1000);
    QObject::connect(&logTimer, &QTimer::timeout, &loop, writeLog);
    QTimer statusLine;
    statusLine.setInterval(progress.updateIntervalMs());
    QObject::connect(&statusLine, &QTimer::timeout, &loop, [&] {
        const QDateTime now = QDateTime::currentDateTime();
        if (!started && timedStart.reached(now)) {
            started = true;
            thread.go();
        }
        if (started) {
            progress.show(thread.progress());
        } else {
            progress.showWaiting(*options->at, now.secsTo(timedStart.target()));
        }
    });
    if (options->at) {
        timedStart.arm(QDateTime::currentDateTime(), *options->at);
    } else {
        thread.go();
    }
    statusLine.setTimerType(Qt::PreciseTimer);
    statusLine.start();
    logTimer.start();
    loop.exec();
    thread.stopOutput();
    music.stop();
    port->ShutdownWinIo();
    writeLog();
    if (timingLog && ring.lost() > 0 && status == 0) {
        status =
            cli::refuse(QStringLiteral("В журнал времени не попали кадров: %1").arg(ring.lost()));
    }
    progress.finish(thread.progress());
    return status;
}
