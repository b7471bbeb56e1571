#include "ScheduleCommand.h"

#include "CliSupport.h"
#include "ScheduleCheck.h"
#include "ScheduleFile.h"
#include "ScheduleLog.h"
#include "SchedulePlan.h"
#include "ScheduleRunner.h"
#include "ScheduleShow.h"
#include "StopSignals.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

namespace {

const QString Verb = QStringLiteral("schedule");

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

int play(const Schedule& schedule, const QTimeZone& zone) {
    QTextStream out(stdout);
    ScheduleShow show;
    const SystemScheduleClock clock;
    const ScheduleLog log(ScheduleLog::defaultPath());
    bool logFailed = false;
    ScheduleRunner runner(schedule, zone, clock, show, [&](const QString& line) {
        out << line << "\n";
        out.flush();
        QString error;
        // Told once: the show goes on whether or not the log can be kept.
        if (!log.append(line, &error) && !logFailed) {
            logFailed = true;
            QTextStream(stderr) << "lumivor: журнал " << log.path() << " не пишется: " << error
                                << "\n";
        }
    });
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
    QEventLoop loop;
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    check();
    loop.exec();
    wake.stop();
    runner.shutdown();
    return 0;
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
    if (!cli::parseFlags(parser, Verb, arguments)) {
        return cli::UsageError;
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
    const std::optional<Schedule> schedule =
        loadScheduleFile(files.isEmpty() ? defaultSchedulePath() : files.first(), &error);
    if (!schedule) {
        cli::refuse(error);
        return cli::UsageError;
    }
    if (!parser.isSet(plan)) {
        return play(*schedule, zone);
    }
    printPlan(*schedule, *start, dayCount, zone);
    return parser.isSet(check) ? printCheck(*schedule) : 0;
}
