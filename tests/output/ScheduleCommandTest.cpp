#include "E131Packet.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "SacnTraffic.h"
#include "ScheduleFile.h"
#include "SchedulePlan.h"
#include "SourceId.h"
#include "TrackFixture.h"
#include "UdpReceiver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>

namespace {

struct RunResult {
    int status;
    QString out;
    QString err;
};

// The verb as a user's shell runs it: no display, the clocks of Berlin, sends held to this
// machine, the port written to a trace file.
class ScheduleVerb : public ::testing::Test {
protected:
    QProcessEnvironment env(const char* tz = "Europe/Berlin") const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("QT_QPA_PLATFORM"));
        e.remove(QStringLiteral("DISPLAY"));
        e.insert(QStringLiteral("TZ"), QString::fromLatin1(tz));
        e.insert(QStringLiteral("LUMIVOR_DMX_LOOPBACK_ONLY"), QStringLiteral("1"));
        e.insert(QStringLiteral("LUMIVOR_PORT_TRACE"), trace());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), t.dir.path(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_STATE_HOME"), t.dir.path(QStringLiteral("state")));
        return e;
    }
    static QString program() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor");
    }
    RunResult run(const QStringList& args, const QProcessEnvironment& e) const {
        QProcess p;
        p.setProcessEnvironment(e);
        p.start(program(), QStringList{QStringLiteral("schedule")} + args);
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString write(const QByteArray& json) const {
        return t.dir.write(QStringLiteral("schedule.json"), json);
    }
    // A project of one effect of three frames for the 8-channel board, beside the schedule.
    void project() {
        t.addToTrack(
            t.effect(QStringLiteral("a.eff"), 3, [](int c, int f) { return c == f ? 15 : 0; }), 3);
        QString error;
        ASSERT_TRUE(saveProjectFile(t.dir.path(QStringLiteral("show.prj")),
                                    ProjectData::fromState(t.state), &error));
    }
    QString trace() const { return t.dir.path(QStringLiteral("trace.txt")); }
    // Runs the schedule, in UTC and sending to `node`, until its window of `show` has ended, then
    // ends it by SIGTERM; what it printed is in `out`.
    void playWindow(const QString& file, const UdpReceiver& node, const QString& show,
                    QString& out) const {
        QProcessEnvironment e = env("UTC");
        e.insert(QStringLiteral("LUMIVOR_DMX_PORT"), QString::number(node.port()));
        QProcess p;
        p.setProcessEnvironment(e);
        p.start(program(), {QStringLiteral("schedule"), file});
        QElapsedTimer waited;
        waited.start();
        while (!out.contains(QStringLiteral(" стоп %1: конец окна").arg(show))) {
            p.waitForReadyRead(500);
            out += QString::fromUtf8(p.readAllStandardOutput());
            ASSERT_TRUE(p.state() == QProcess::Running && waited.elapsed() < 15000)
                << out.toStdString() << p.readAllStandardError().constData();
        }
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0);
    }
    TrackFixture t;
};

// Berlin's clocks jump from 02:00 to 03:00 on Sunday, 28 March 2027, so neither the end at 02:30
// nor the start at 02:15 exists that night. The daily entry overlaps both of the others on that
// day.
const QByteArray Spring =
    R"({"entries": [
        {"project": "night.prj", "days": [6], "from": "22:00", "to": "02:30", "repeat": 3,
         "atEnd": "stop"},
        {"project": "late.prj", "days": [7], "from": "02:15", "to": "04:00"},
        {"project": "daily.prj", "days": [1,2,3,4,5,6,7], "from": "01:00", "to": "03:30:30",
         "repeat": "once"}]})";

} // namespace

TEST_F(ScheduleVerb, ThePlanPrintsTheWindowsOfThePlanInLocalTime) {
    const QString file = write(Spring);
    const RunResult r =
        run({file, QStringLiteral("--plan"), QStringLiteral("--from"),
             QStringLiteral("2027-03-27T12:00"), QStringLiteral("--days"), QStringLiteral("3")},
            env());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QString error;
    const std::optional<Schedule> s = loadScheduleFile(file, &error);
    ASSERT_TRUE(s) << error.toStdString();
    const QTimeZone berlin("Europe/Berlin");
    QString expected;
    for (const PlanWindow& w :
         planWindows(*s, berlin, QDateTime(QDate(2027, 3, 27), QTime(12, 0), berlin), 3)) {
        expected += planLine(*s, w, berlin) + u'\n';
    }
    EXPECT_EQ(r.out, expected);
    EXPECT_TRUE(r.out.startsWith(
        QStringLiteral("2027-03-27 22:00:00 – 2027-03-28 03:00:00 night.prj (3, stop)\n"
                       "2027-03-28 03:00:00 – 2027-03-28 04:00:00 late.prj (loop, finishPass)\n"
                       "2027-03-29 01:00:00 – 2027-03-29 03:30:30 daily.prj (once, finishPass)\n")))
        << r.out.toStdString();

    // A start in the hour the spring change skips counts from the end of that hour.
    const auto from = [&](const char* at) {
        return run({file, QStringLiteral("--plan"), QStringLiteral("--from"),
                    QString::fromLatin1(at), QStringLiteral("--days"), QStringLiteral("1")},
                   env())
            .out;
    };
    EXPECT_EQ(from("2027-03-28T02:30"), from("2027-03-28T03:00"));
    EXPECT_NE(from("2027-03-28T02:30"), QString());

    // The same schedule under another zone has other instants, read from TZ.
    const RunResult tokyo =
        run({file, QStringLiteral("--plan"), QStringLiteral("--from"),
             QStringLiteral("2027-03-27T12:00"), QStringLiteral("--days"), QStringLiteral("1")},
            env("Asia/Tokyo"));
    EXPECT_TRUE(
        tokyo.out.startsWith(QStringLiteral("2027-03-27 22:00:00 – 2027-03-28 02:30:00 night.prj")))
        << tokyo.out.toStdString();
}

TEST_F(ScheduleVerb, AnUnknownZoneIsToldOnceAndTheClockIsReadInUtc) {
    const QString file = write(Spring);
    const RunResult r =
        run({file, QStringLiteral("--plan"), QStringLiteral("--from"),
             QStringLiteral("2027-03-27T12:00"), QStringLiteral("--days"), QStringLiteral("1")},
            env("Europe/Berlni"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              QStringLiteral(
                  "lumivor: Часовой пояс «Europe/Berlni» неизвестен: время считается по UTC\n"));
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("2027-03-27 22:00:00 – 2027-03-28 02:30:00 night.prj")))
        << r.out.toStdString();

    // The runner waits for its window as under any zone, and a stop request ends it.
    QProcess p;
    p.setProcessEnvironment(env("Europe/Berlni"));
    p.start(program(), {QStringLiteral("schedule"), file});
    ASSERT_TRUE(p.waitForStarted(10000));
    QString out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains(QStringLiteral("следующий пуск"))) {
        p.waitForReadyRead(500);
        out += QString::fromUtf8(p.readAllStandardOutput());
        ASSERT_TRUE(p.state() == QProcess::Running && waited.elapsed() < 15000);
    }
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).count(QStringLiteral("неизвестен")), 1);
}

TEST_F(ScheduleVerb, ThePlanGivesTheSunTimesAndTellsTheDaysWithoutAWindow) {
    const QString file = write(R"({"place": {"lat": 69.65, "lon": 18.96},
        "entries": [{"project": "dusk.prj", "days": [1,2,3,4,5,6,7], "from": "sunset",
                     "to": "sunrise"}]})");
    const RunResult r =
        run({file, QStringLiteral("--plan"), QStringLiteral("--from"),
             QStringLiteral("2027-05-15T12:00"), QStringLiteral("--days"), QStringLiteral("3")},
            env("Europe/Oslo"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("2027-05-15 23:"))) << r.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2027-05-16 23:")));
    EXPECT_EQ(lines[2], QStringLiteral("2027-05-17 окна нет: солнце не заходит (dusk.prj)"));
}

TEST_F(ScheduleVerb, TheCheckOpensEveryShowAndNamesEachProblemWithItsEntry) {
    project();
    const auto check = [&](const char* kind, const char* second) {
        const QString file = write(QStringLiteral(R"({"device": {"kind": "%1"},
                "entries": [{"project": "show.prj", "days": [1], "from": "17:00", "to": "18:00"},
                            {"shows": ["show.prj", "%2"], "intro": "show.prj", "days": [2],
                             "from": "17:00", "to": "18:00"}]})")
                                       .arg(QLatin1String(kind), QLatin1String(second))
                                       .toUtf8());
        return run({file, QStringLiteral("--plan"), QStringLiteral("--check"),
                    QStringLiteral("--days"), QStringLiteral("1")},
                   env());
    };
    const RunResult good = check("lpt8", "show.prj");
    EXPECT_EQ(good.status, 0) << good.out.toStdString();
    EXPECT_TRUE(good.out.endsWith(QStringLiteral("проверка: все показы откроются\n")));

    const RunResult bad = check("lpt8", "gone.prj");
    EXPECT_EQ(bad.status, 1);
    const QStringList problems = bad.out.split(u'\n').filter(QStringLiteral("ошибка: "));
    ASSERT_EQ(problems.size(), 1) << bad.out.toStdString();
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("ошибка: запись 2, gone.prj: ")));

    // The device against the project's type, and an effect of the track gone, for every show.
    t.state.ProjectType = 1;
    QString error;
    ASSERT_TRUE(saveProjectFile(t.dir.path(QStringLiteral("sixteen.prj")),
                                ProjectData::fromState(t.state), &error));
    QFile::remove(t.dir.path(QStringLiteral("a.eff")));
    const RunResult mismatch = check("lpt8", "sixteen.prj");
    EXPECT_EQ(mismatch.status, 1);
    const QStringList lines = mismatch.out.split(u'\n').filter(QStringLiteral("ошибка: "));
    EXPECT_EQ(lines.size(), 5) << mismatch.out.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("a.eff")).size(), 4) << mismatch.out.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("ошибка: запись 2, show.prj: ")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("ошибка: запись 2, sixteen.prj: ")).size(), 2);
}

// A show of several projects in a list is checked as play opens it: the show, its parts'
// projects and devices, then each part's effects; the line names the entry and the show.
TEST_F(ScheduleVerb, TheCheckOpensAShowOfSeveralProjectsAsPlayWould) {
    project();
    QString error;
    ASSERT_TRUE(saveProjectFile(t.dir.path(QStringLiteral("lost.prj")),
                                ProjectData{0,
                                            {t.dir.path(QStringLiteral("lost.eff"))},
                                            {t.dir.path(QStringLiteral("lost.eff"))}},
                                &error));
    t.state.ProjectType = 1;
    ASSERT_TRUE(saveProjectFile(t.dir.path(QStringLiteral("sixteen.prj")),
                                ProjectData::fromState(t.state), &error));
    struct Case {
        const char* what;
        const char* rig;  // the show's file
        const char* says; // in the one line, after its entry and show; empty: all will play
    };
    const auto parts = [](const char* second) {
        return QByteArray(R"({"parts": [
            {"project": "show.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 1}},
            {"project": )") +
               second + "}]}";
    };
    const QByteArray good =
        parts(R"("show.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 2})");
    const QByteArray clash =
        parts(R"("show.prj", "device": {"kind": "sacn", "universe": 1, "address": 8})");
    const QByteArray gone = parts(R"("gone.prj", "device": {"kind": "com", "com": 2})");
    const QByteArray mismatch = parts(R"("sixteen.prj", "device": {"kind": "lpt8"})");
    const QByteArray lost = parts(R"("lost.prj", "device": {"kind": "com", "com": 2})");
    const Case cases[] = {
        {"every part plays", good.constData(), ""},
        {"a damaged show", R"({"parts": [)", "не JSON"},
        {"a part's project gone", gone.constData(), "Часть 2 («gone.prj»): "},
        {"two parts on the slots 1 to 8 and 8 to 15 of universe 1", clash.constData(),
         "Часть 2 («show.prj»): адреса 8–15 вселенной 1 sACN (E1.31) уже заняты частью 1"},
        {"a device the part's project does not play", mismatch.constData(),
         "Часть 2 («sixteen.prj»): "},
        {"an effect of a part's track gone", lost.constData(), "Часть 2 («lost.prj»): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.dir.write(QStringLiteral("show.rig"), c.rig);
        const QString file = write(R"({"device": {"kind": "lpt8"},
                "entries": [{"shows": ["show.prj", "show.rig"], "intro": "show.prj", "days": [1],
                             "from": "17:00", "to": "18:00"}]})");
        const RunResult r = run({file, QStringLiteral("--plan"), QStringLiteral("--check"),
                                 QStringLiteral("--days"), QStringLiteral("1")},
                                env());
        const QStringList lines = r.out.split(u'\n').filter(QStringLiteral("ошибка: "));
        if (!*c.says) {
            EXPECT_EQ(r.status, 0) << r.out.toStdString();
            EXPECT_EQ(lines, QStringList());
            continue;
        }
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(lines.size(), 1) << r.out.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ошибка: запись 1, show.rig: ")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.says))) << lines[0].toStdString();
    }
}

TEST_F(ScheduleVerb, TheRunnerIsAskedAndSteeredOnItsSocketAndRereadsItsFile) {
    project();
    QProcessEnvironment e = env("UTC");
    const QString runtime = t.dir.path(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const RunResult none = run({QStringLiteral("--status")}, e);
    EXPECT_EQ(none.status, 3);
    EXPECT_TRUE(none.err.contains(QStringLiteral("нет запущенного"))) << none.err.toStdString();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray json =
        QStringLiteral(R"({"device": {"kind": "lpt8", "intervalMs": 50, "music": false},
                          "entries": [{"project": "show.prj", "days": [1,2,3,4,5,6,7],
                                       "from": "%1", "to": "%2"}]})")
            .arg(now.addSecs(-60).toString(QStringLiteral("HH:mm:ss")),
                 now.addSecs(600).toString(QStringLiteral("HH:mm:ss")))
            .toUtf8();
    const QString file = write(json);
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(program(), {QStringLiteral("schedule"), file});
    ASSERT_TRUE(p.waitForStarted(10000));
    QString out;
    const auto waitFor = [&](const QString& text) {
        QElapsedTimer waited;
        waited.start();
        while (!out.contains(text) && p.state() == QProcess::Running && waited.elapsed() < 15000) {
            p.waitForReadyRead(200);
            out += QString::fromUtf8(p.readAllStandardOutput());
        }
        return out.contains(text);
    };
    ASSERT_TRUE(waitFor(QStringLiteral(" пуск show.prj"))) << out.toStdString();
    const RunResult status = run({QStringLiteral("--status")}, e);
    EXPECT_EQ(status.status, 0) << status.err.toStdString();
    EXPECT_TRUE(status.out.startsWith(QStringLiteral("играет: show.prj, проход ")))
        << status.out.toStdString();
    EXPECT_TRUE(status.out.endsWith(QStringLiteral("пауза: нет\n")));

    // A file that no longer reads is told and the schedule playing kept; asked, likewise.
    write("{");
    EXPECT_TRUE(waitFor(QStringLiteral("расписание не перечитано, играет прежнее")))
        << out.toStdString();
    const RunResult reload = run({QStringLiteral("--reload")}, e);
    EXPECT_EQ(reload.status, 1);
    write(json);
    EXPECT_TRUE(waitFor(QStringLiteral(" расписание перечитано\n"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("стоп"))) << out.toStdString();

    EXPECT_EQ(run({QStringLiteral("--pause-tonight")}, e).status, 0);
    EXPECT_TRUE(waitFor(QStringLiteral(" стоп show.prj: пауза"))) << out.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGHUP);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_FALSE(QFile::exists(runtime + QStringLiteral("/lumivor-schedule.sock")));
    EXPECT_EQ(run({QStringLiteral("--status")}, e).status, 3);
}

// A schedule refused is a file refused, as with every verb; a wrong command line is the other
// status.
TEST_F(ScheduleVerb, ADamagedFileExitsWithOneAndBadFlagsWithTwo) {
    const struct {
        QByteArray json;
        QStringList args;
        const char* says;
        int status = 2;
    } cases[] = {
        {R"({"entries": [{"project": "a.prj", "days": [1], "from": "17:00", "to": "9"}]})",
         {QStringLiteral("--plan")},
         "запись 1, поле «to»",
         1},
        {R"({"entries": [{"project": "a.prj", "days": [1], "from": "17:00", "to": "9"}]})",
         {},
         "запись 1, поле «to»",
         1},
        {R"({"entries": [)", {QStringLiteral("--plan")}, "не JSON (массив не закрыт", 1},
        {Spring,
         {QStringLiteral("--plan"), QStringLiteral("--days"), QStringLiteral("0")},
         "«--days»: допустимо от 1 до 366"},
        {Spring,
         {QStringLiteral("--plan"), QStringLiteral("--from"), QStringLiteral("2027-13-01T00:00")},
         "«--from»: местное время"},
        {Spring, {QStringLiteral("--days"), QStringLiteral("2")}, "действуют только с «--plan»"},
        {Spring, {QStringLiteral("--check")}, "действуют только с «--plan»"},
        {Spring,
         {QStringLiteral("--plan"), QStringLiteral("--bogus")},
         "неизвестный флаг «--bogus»"},
        {Spring,
         {QStringLiteral("--plan"), QStringLiteral("--days")},
         "после «--days» нужно значение"},
        {Spring, {QStringLiteral("other.json"), QStringLiteral("--plan")}, "один файл расписания"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(QStringList{write(c.json)} + c.args, env());
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    const RunResult missing =
        run({t.dir.path(QStringLiteral("none.json")), QStringLiteral("--plan")}, env());
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.json: нет такого файла или папки")))
        << missing.err.toStdString();
}

TEST_F(ScheduleVerb, PlaysAWindowOnTheBoardWithTheStopStepsAndEndsOnSigterm) {
    project();
    for (const char* atEnd : {"stop", "finishPass"}) {
        QFile::remove(trace());
        // A window a second or two from now, in UTC so that no clock change can fall in it.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime from = now.addSecs(2);
        const QString file = write(
            QStringLiteral(R"({"device": {"kind": "lpt8", "intervalMs": 50, "music": false},
                              "entries": [{"project": "show.prj", "days": [1,2,3,4,5,6,7],
                                           "from": "%1", "to": "%2", "atEnd": "%3"}]})")
                .arg(from.toString(QStringLiteral("HH:mm:ss")),
                     now.addSecs(4).toString(QStringLiteral("HH:mm:ss")), QLatin1String(atEnd))
                .toUtf8());
        QProcess p;
        p.setProcessEnvironment(env("UTC"));
        p.start(program(), {QStringLiteral("schedule"), file});
        ASSERT_TRUE(p.waitForStarted(10000));
        QString out;
        QElapsedTimer waited;
        waited.start();
        while (true) {
            p.waitForReadyRead(500);
            out += QString::fromUtf8(p.readAllStandardOutput());
            const qsizetype stop = out.indexOf(QStringLiteral("стоп"));
            if (stop >= 0 && out.indexOf(QStringLiteral("следующий пуск"), stop) >= 0) {
                break;
            }
            ASSERT_TRUE(p.state() == QProcess::Running && waited.elapsed() < 15000)
                << atEnd << ": " << out.toStdString() << p.readAllStandardError().constData();
        }
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(out.contains(from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                 QStringLiteral(" пуск show.prj (LPT 8 каналов)\n")))
            << out.toStdString();
        // The same lines are kept in the log, the older run's before them.
        const QString kept = QString::fromUtf8(
            TempDir::read(t.dir.path(QStringLiteral("state/lumivor/schedule.log"))));
        EXPECT_TRUE(kept.endsWith(out)) << kept.toStdString();

        const QByteArray reset = "0378 00\n037a 02\n0378 00\n037a 01\n037a 03\n";
        const QByteArray traced = TempDir::read(trace());
        EXPECT_TRUE(traced.startsWith(reset)) << atEnd;
        EXPECT_TRUE(traced.endsWith(reset)) << atEnd;
        EXPECT_TRUE(traced.contains("0378 01\n0378 02\n0378 04\n"));
        // Two seconds at 50 ms a frame, the first on the start; with a stop perhaps one on the
        // end, with the pass finished up to the end of the three-frame track.
        const int frames = static_cast<int>(traced.count("0378 ") - 4);
        if (QLatin1String(atEnd) == QLatin1String("stop")) {
            EXPECT_GE(frames, 38) << traced.constData();
            EXPECT_LE(frames, 41);
        } else {
            EXPECT_GE(frames, 40) << traced.constData();
            EXPECT_LE(frames, 45);
            EXPECT_EQ(frames % 3, 0);
            EXPECT_TRUE(out.contains(
                QStringLiteral(" стоп show.prj: конец окна, проходов %1\n").arg(frames / 3)))
                << out.toStdString();
        }
    }
}

TEST_F(ScheduleVerb, PlaysOnSacnAndEndsTheWindowWithTheTerminatedPackets) {
    project();
    UdpReceiver node;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString file =
        write(QStringLiteral(R"({"device": {"kind": "sacn", "host": "127.0.0.1", "universe": 5,
                                      "intervalMs": 50},
                          "entries": [{"project": "show.prj", "days": [1,2,3,4,5,6,7],
                                       "from": "%1", "to": "%2", "atEnd": "stop"}]})")
                  .arg(now.addSecs(2).toString(QStringLiteral("HH:mm:ss")),
                       now.addSecs(3).toString(QStringLiteral("HH:mm:ss")))
                  .toUtf8());
    QString out;
    ASSERT_NO_FATAL_FAILURE(playWindow(file, node, QStringLiteral("show.prj"), out));
    EXPECT_TRUE(out.contains(QStringLiteral(" пуск show.prj (Сеть: sACN)\n"))) << out.toStdString();

    QSettings kept(t.dir.path(QStringLiteral("config/Lumivor/Lumivor.conf")), QSettings::IniFormat);
    const E131Source source{sourceCid(kept), QStringLiteral("Lumivor"), 100};
    const std::vector<QByteArray> arrived = node.drain();
    // A second of frames, then the stop steps: a dark frame and three terminated packets.
    ASSERT_GE(arrived.size(), 20u);
    const size_t n = arrived.size();
    EXPECT_EQ(arrived[n - 4].toHex(' '),
              e131DataPacket(source, 5, static_cast<uint8_t>(n - 4), false, {}).toHex(' '));
    for (size_t i = n - 3; i < n; ++i) {
        EXPECT_EQ(arrived[i].toHex(' '),
                  e131DataPacket(source, 5, static_cast<uint8_t>(i), true, {}).toHex(' '))
            << "packet " << i;
    }
}

// A show of two sACN universes named where a project is: each part on its own universe at the
// show's interval, the schedule's device aside, every frame followed by its synchronisation.
TEST_F(ScheduleVerb, PlaysAShowOfSeveralProjectsInItsWindow) {
    project();
    UdpReceiver node;
    t.dir.write(QStringLiteral("show.rig"), R"({"intervalMs": 50, "parts": [
        {"project": "show.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 1}},
        {"project": "show.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 2}}]})");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString file =
        write(QStringLiteral(R"({"device": {"kind": "lpt8", "intervalMs": 200, "music": false},
                          "entries": [{"project": "show.rig", "days": [1,2,3,4,5,6,7],
                                       "from": "%1", "to": "%2", "atEnd": "stop"}]})")
                  .arg(now.addSecs(2).toString(QStringLiteral("HH:mm:ss")),
                       now.addSecs(3).toString(QStringLiteral("HH:mm:ss")))
                  .toUtf8());
    QString out;
    ASSERT_NO_FATAL_FAILURE(playWindow(file, node, QStringLiteral("show.rig"), out));
    EXPECT_TRUE(out.contains(QStringLiteral(" пуск show.rig (устройства частей показа)\n")))
        << out.toStdString();

    // The track lights channel 1 on its first frame: every pass begins with it on both universes.
    const QStringList packets = sacnDescribed(node.drain());
    const QStringList frame{"u1=15", "u2=15", "sync3"};
    ASSERT_GE(packets.size(), 3 * 15) << packets.join(u' ').toStdString();
    EXPECT_EQ(packets.mid(0, 3), frame) << packets.join(u' ').toStdString();
    // A second of frames at 50 ms, not at the schedule's 200 ms.
    const qsizetype syncs = packets.count(QStringLiteral("sync3"));
    EXPECT_GE(syncs, 15);
    EXPECT_EQ(packets.filter(QStringLiteral("u1=")).size(), syncs + 1);
    EXPECT_EQ(packets.filter(QStringLiteral("u2=")).size(), syncs + 1);
}
