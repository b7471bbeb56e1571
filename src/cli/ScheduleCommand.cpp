#include "ScheduleCommand.h"

#include "CliSupport.h"
#include "FileIo.h"
#include "ScheduleCheck.h"
#include "ScheduleControl.h"
#include "ScheduleFile.h"
#include "ScheduleLog.h"
#include "SchedulePlan.h"
#include "ScheduleRunner.h"
#include "ScheduleShow.h"
#include "StopSignals.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTextStream>
#include <QTimer>

namespace {

const QString Verb = QStringLiteral("schedule");
// Asked of a runner when none runs.
constexpr int NoRunner = 3;

// "2027-03-28T02:30" or with seconds, in the local zone.
std::optional<QDateTime> localMoment(const QString& text, const QTimeZone& zone) {
    // The date and the time are read apart: read as one, a time the process's own zone skips
    // would not be a time at all, where the plan counts it from the end of the skipped stretch.
    const qsizetype t = text.indexOf(u'T');
    const QDate date = QDate::fromString(text.left(t), QStringLiteral("yyyy-MM-dd"));
    for (const QString& form : {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(text.mid(t + 1), form);
        if (t > 0 && date.isValid() && time.isValid()) {
            return localInstant(date, time, zone);
        }
    }
    return std::nullopt;
}

int printPlan(const Schedule& schedule, const QDateTime& from, int days, const QTimeZone& zone) {
    QTextStream out(stdout);
    std::vector<PlanNote> sunless;
    const std::vector<PlanWindow> windows = planWindows(schedule, zone, from, days, {}, &sunless);
    // In time order: a day without a window has its line where that day begins.
    auto note = sunless.begin();
    for (const PlanWindow& w : windows) {
        for (; note != sunless.end() && note->date <= w.start.toTimeZone(zone).date(); ++note) {
            out << sunlessLine(schedule, *note) << "\n";
        }
        out << planLine(schedule, w, zone) << "\n";
    }
    for (; note != sunless.end(); ++note) {
        out << sunlessLine(schedule, *note) << "\n";
    }
    return 0;
}

int printCheck(const Schedule& schedule) {
    const QStringList problems = checkSchedule(schedule);
    QTextStream out(stdout);
    for (const QString& problem : problems) {
        out << "ошибка: " << problem << "\n";
    }
    if (problems.isEmpty()) {
        out << "проверка: все показы откроются\n";
    }
    return problems.isEmpty() ? 0 : cli::Refused;
}

int play(const QString& path, const Schedule& schedule, const QTimeZone& zone) {
    QTextStream out(stdout);
    ScheduleShow show(&cli::tell);
    const SystemScheduleClock clock;
    const ScheduleLog log(ScheduleLog::defaultPath());
    bool logFailed = false;
    const auto report = [&](const QString& line) {
        out << line << "\n";
        out.flush();
        QString error;
        // Told once: the show goes on whether or not the log can be kept.
        if (!log.append(line, &error) && !logFailed) {
            logFailed = true;
            QTextStream(stderr) << "lumivor: журнал " << log.path() << " не пишется: " << error
                                << "\n";
        }
    };
    ScheduleRunner runner(schedule, zone, clock, show, report);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    const auto check = [&] {
        const auto at = runner.check();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - clock.monotonicNow());
        wake.start(std::max<int>(0, static_cast<int>(left.count())));
    };
    QObject::connect(&wake, &QTimer::timeout, &wake, check);
    QObject::connect(&show, &ScheduleShow::firstFrame, &wake, [&] { runner.firstFrame(); });
    QObject::connect(&show, &ScheduleShow::passEnded, &wake, [&] { runner.passEnded(); });
    QObject::connect(&show, &ScheduleShow::runEnded, &wake, [&](const QString& error) {
        runner.runEnded(error);
        check();
    });

    // The file read again, on a command or when it changes on disk; one that no longer reads is
    // told and the schedule playing kept.
    QString unread;
    QByteArray lastRead =
        readFileStart(path, 1 << 20, QStringLiteral("расписания"), &unread).value_or(QByteArray());
    const auto reload = [&](bool asked) {
        QString error;
        const std::optional<QByteArray> bytes =
            readFileStart(path, 1 << 20, QStringLiteral("расписания"), &error);
        if (!asked && bytes == lastRead) {
            return QString();
        }
        lastRead = bytes.value_or(QByteArray());
        const std::optional<Schedule> fresh = loadScheduleFile(path, &error);
        if (!fresh) {
            const QString told = QStringLiteral("расписание не перечитано, играет прежнее: ") +
                                 QString(error).replace(u'\n', u' ');
            report(localStamp(clock.wallNow(), zone) + u' ' + told);
            return told + u'\n';
        }
        runner.replaceSchedule(*fresh);
        check();
        return QStringLiteral("расписание перечитано\n");
    };
    QFileSystemWatcher watcher({path, QFileInfo(path).absolutePath()});
    QTimer settle; // an editor writes a file in steps: it is read once they are over
    settle.setSingleShot(true);
    settle.setInterval(500);
    QObject::connect(&settle, &QTimer::timeout, &settle, [&] {
        reload(false);
        if (!watcher.files().contains(path) && QFileInfo::exists(path)) {
            watcher.addPath(path);
        }
    });
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &settle,
                     qOverload<>(&QTimer::start));
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &settle,
                     qOverload<>(&QTimer::start));

    ScheduleControl control([&](const QString& command) {
        QString answer;
        if (command == QLatin1String("status")) {
            answer = runner.status();
        } else if (command == QLatin1String("skip")) {
            answer = runner.skip();
        } else if (command == QLatin1String("pause-tonight")) {
            answer = runner.pauseTonight();
        } else if (command == QLatin1String("resume")) {
            answer = runner.resume();
        } else if (command == QLatin1String("reload")) {
            answer = reload(true);
        } else {
            return QStringLiteral("неизвестная команда «%1»\n").arg(command);
        }
        check();
        return answer;
    });
    if (QString error; !control.listen(&error)) {
        QTextStream(stderr) << "lumivor: команды расписанию не дойдут: " << error << "\n";
    }

    QEventLoop loop;
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    check();
    loop.exec();
    wake.stop();
    runner.shutdown();
    return 0;
}

// A command for the runner of this user: its answer on stdout, or exit 3 when none runs.
int askRunner(const QString& command) {
    QString error;
    bool noRunner = false;
    const std::optional<QString> answer = schedulecontrol::ask(command, &error, &noRunner);
    if (!answer) {
        cli::refuse(error);
        return noRunner ? NoRunner : cli::Refused;
    }
    QTextStream(stdout) << *answer;
    return answer->startsWith(QStringLiteral("расписание не перечитано")) ? cli::Refused : 0;
}

} // namespace

int runScheduleCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("SCHEDULE.json"),
                                 QStringLiteral("the schedule (default: ") + defaultSchedulePath() +
                                     u')');
    const QCommandLineOption plan(QStringLiteral("plan"),
                                  QStringLiteral("print the windows that will play and exit"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("the plan from this local time, not from now"),
                                  QStringLiteral("YYYY-MM-DDTHH:MM[:SS]"));
    const QCommandLineOption days(QStringLiteral("days"),
                                  QStringLiteral("the plan for this many days, 1..366"),
                                  QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("with --plan: open every show and name what would not play; exit 1 then"));
    parser.addOptions({plan, from, days, check});
    // The commands for the runner of this user, over its control socket.
    const std::pair<const char*, const char*> commands[] = {
        {"status", "print what the running schedule plays, its next window and its pause"},
        {"skip", "end the show playing with its frame and go on with the next"},
        {"pause-tonight", "darken now and play nothing until the next day's first window"},
        {"resume", "undo --pause-tonight"},
        {"reload", "have the running schedule read its file again"}};
    std::vector<QCommandLineOption> commandOptions;
    for (const auto& [name, help] : commands) {
        commandOptions.emplace_back(QLatin1String(name), QLatin1String(help));
        parser.addOption(commandOptions.back());
    }
    if (!cli::parseFlags(parser, Verb, arguments)) {
        return cli::UsageError;
    }
    QStringList asked;
    for (const QCommandLineOption& o : commandOptions) {
        if (parser.isSet(o)) {
            asked << o.names().first();
        }
    }
    if (!asked.isEmpty()) {
        if (asked.size() > 1 || parser.isSet(plan) || !parser.positionalArguments().isEmpty()) {
            return cli::usageError(Verb, QStringLiteral("«--%1» даётся один, без файла и без "
                                                        "«--plan»")
                                             .arg(asked.first()));
        }
        return askRunner(asked.first());
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return cli::usageError(Verb, QStringLiteral("нужен не больше чем один файл расписания"));
    }
    if (!parser.isSet(plan) && (parser.isSet(from) || parser.isSet(days) || parser.isSet(check))) {
        return cli::usageError(
            Verb, QStringLiteral("«--from», «--days» и «--check» действуют только с «--plan»"));
    }
    QString unknownZone;
    const QTimeZone zone = localZone(&unknownZone);
    if (!unknownZone.isEmpty()) {
        QTextStream(stderr) << "lumivor: " << unknownZone << "\n";
    }
    bool daysOk = false;
    const int dayCount = parser.value(days).toInt(&daysOk);
    if (!daysOk || dayCount < 1 || dayCount > 366) {
        return cli::usageError(Verb, QStringLiteral("«--days»: допустимо от 1 до 366 дней"));
    }
    std::optional<QDateTime> start = QDateTime::currentDateTimeUtc();
    if (parser.isSet(from)) {
        start = localMoment(parser.value(from), zone);
        if (!start) {
            return cli::usageError(Verb,
                                   QStringLiteral("«--from»: местное время ГГГГ-ММ-ДДTЧЧ:ММ[:СС]"));
        }
    }

    QString error;
    const QString path = files.isEmpty() ? defaultSchedulePath() : files.first();
    const std::optional<Schedule> schedule = loadScheduleFile(path, &error);
    if (!schedule) {
        return cli::refuse(error);
    }
    if (!parser.isSet(plan)) {
        return play(path, *schedule, zone);
    }
    printPlan(*schedule, *start, dayCount, zone);
    return parser.isSet(check) ? printCheck(*schedule) : 0;
}
