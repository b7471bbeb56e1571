#include "TestCommand.h"

#include "ChannelNames.h"
#include "ChannelTest.h"
#include "CliSupport.h"
#include "DeviceFlags.h"
#include "LiveRun.h"
#include "MainModule.h"
#include "OutputDevices.h"
#include "ShowSetUp.h"
#include "StopSignals.h"

#include <QEventLoop>
#include <QTextStream>

namespace {
const QString Verb = QStringLiteral("test");

struct TestOptions {
    LiveRunSettings run;
    int channel = 1; // 0: all of them
    int level = 15;
    bool levelGiven = false;
};

std::optional<TestOptions> readOptions(QCommandLineParser& parser, const QStringList& arguments) {
    const cli::DeviceFlags devices;
    const QCommandLineOption channel(QStringLiteral("channel"),
                                     QStringLiteral("the channel lit, 1..16 (8 in a project of 8)"),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("light every channel"));
    const QCommandLineOption level(QStringLiteral("level"),
                                   QStringLiteral("brightness 1..15 (on/off devices: 15)"),
                                   QStringLiteral("L"), QStringLiteral("15"));
    const QCommandLineOption interval = cli::intervalFlag();
    devices.addTo(parser);
    parser.addOptions({channel, all, level, interval});
    if (!cli::parse(parser, Verb, arguments)) {
        return std::nullopt;
    }
    TestOptions o;
    QString problem = devices.read(parser, o.run);
    if (!problem.isEmpty()) {
        // The device's flags have said what is wrong.
    } else if (parser.isSet(channel) && parser.isSet(all)) {
        problem = QStringLiteral("--channel и --all несовместимы");
    } else if (!cli::flagNumber(parser, channel, o.channel, &problem) ||
               !cli::flagNumber(parser, level, o.level, &problem) ||
               !cli::flagNumber(parser, interval, o.run.intervalMs, &problem)) {
        // The flag that is no number has said so.
    } else if (o.channel < 1 || o.channel > 16) {
        problem = QStringLiteral("--channel: номер канала от 1 до 16");
    } else if (o.level < 1 || o.level > 15) {
        problem = QStringLiteral("--level: яркость от 1 до 15");
    } else if (const std::optional<LiveRunProblem> p = LiveRun::settingsProblem(o.run)) {
        problem = p->text;
    }
    if (!problem.isEmpty()) {
        cli::usageError(Verb, problem);
        return std::nullopt;
    }
    if (parser.isSet(all)) {
        o.channel = 0;
    }
    o.levelGiven = parser.isSet(level);
    return o;
}

} // namespace

int runTestCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    std::optional<TestOptions> options = readOptions(parser, arguments);
    if (!options) {
        return cli::UsageError;
    }
    if (const QString refusal = cli::hostRefusal(options->run); !refusal.isEmpty()) {
        return cli::refuse(refusal);
    }
    ShowProject project(&cli::tell);
    QString error;
    // The lit channel is named as the sidecar names it.
    if (!project.open(parser.positionalArguments().first(), ShowParts::TrackAndNames, &error)) {
        return cli::refuse(error);
    }
    const MainModule& state = project.state();
    QTextStream out(stdout);
    const DeviceType& type = deviceType(state.ProjectType);
    if (options->channel > type.channels) {
        return cli::usageError(
            Verb, QStringLiteral("--channel: в проекте %1 каналов").arg(type.channels));
    }
    // A lamp of an on/off device lights only at full brightness.
    const bool onOff =
        type.gradations == 2 || outputDevices()[options->run.device].line == DeviceLine::Lpt;
    if (onOff && options->levelGiven && options->level != 15) {
        cli::tell(QStringLiteral("устройство только включает и выключает каналы: они горят на 15"));
    }
    const auto test = std::make_shared<ChannelTest>(type.channels, onOff ? 15 : options->level);
    if (options->channel == 0) {
        test->lightAll();
    } else {
        test->toggle(options->channel);
    }

    ShowPort port;
    LiveRun run(port.io());
    StopSignals stopSignals;
    QEventLoop loop;
    int status = 0;
    QObject::connect(&run, &LiveRun::failed, &loop, [&](const QString& failure) {
        status = cli::refuse(failure);
        loop.quit();
    });
    QObject::connect(&run, &LiveRun::ended, &loop, [&](const QString& failure) {
        status = cli::refuse(failure);
        loop.quit();
    });
    QObject::connect(&run, &LiveRun::started, &loop, [&] {
        const QString lit =
            options->channel == 0
                ? QStringLiteral("Горят все каналы (%1)").arg(type.channels)
                : QStringLiteral("Горит ") +
                      channel_names::title(state.ChannelNames, options->channel)
                          .replace(QStringLiteral("Канал"), QStringLiteral("канал"));
        out << lit << QStringLiteral(", яркость %1. Ctrl+C — погасить.\n").arg(test->level());
        out.flush();
    });
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    if (const std::optional<LiveRunProblem> problem = run.startTest(state, options->run, test)) {
        return cli::refuse(problem->text);
    }
    loop.exec();
    run.stop();
    if (status == 0) {
        out << QStringLiteral("Каналы погашены.\n");
    }
    return status;
}
