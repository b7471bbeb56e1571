#include "ArtNetPacket.h"
#include "E131Packet.h"
#include "Fifo.h"
#include "FirmwareImage.h"
#include "NetworkSettings.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "Pty.h"
#include "SourceId.h"
#include "TrackFixture.h"
#include "UdpReceiver.h"
#include "WavFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {
struct RunResult {
    int status;
    QByteArray out;
    QByteArray err;
};

// The commands have to work without a desktop, so the child gets neither an X display nor a Qt
// platform chosen by whoever runs the tests.
QProcessEnvironment headless() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

// The program is expected in the same folder as the test binary, so both must be built into one
// place.
QString program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor");
}

// Waits up to 30 seconds for the program to end and collects both streams through pipes, so the
// program does not see a terminal. Tests that need a terminal or a signal start their own QProcess
// instead.
RunResult lumivor(const QStringList& args, const QProcessEnvironment& env = headless()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program(), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A project of two effects (3 and 2 frames) on the track, saved beside them.
class Commands : public ::testing::Test {
protected:
    // Saves the show with the given project type and returns its path. The track is filled on the
    // first call only; a later call with another type changes the type in the state and writes
    // show.prj again, while the effects keep the type they were made with.
    QString project(uint8_t type) {
        t.state.ProjectType = type;
        if (t.state.TrackCount == 0) {
            // Channels and frames count from 1. In frame f channel f is full and channel 16 stands
            // at 7, so the first effect walks over channels 1 to 3. The second effect keeps
            // channels 8 and 9 full, one on each side of the border between the two port bytes.
            t.addToTrack(t.effect(
                             QStringLiteral("a.eff"), 3,
                             [](int c, int f) { return c == f    ? 15
                                                       : c == 16 ? 7
                                                                 : 0; }, type),
                         3);
            t.addToTrack(t.effect(
                             QStringLiteral("b.eff"), 2,
                             [](int c, int) { return c == 8 || c == 9 ? 15 : 0; }, type),
                         2);
        }
        const QString path = t.dir.path(QStringLiteral("show.prj"));
        QString error;
        saveProjectFile(path, ProjectData::fromState(t.state), &error);
        return path;
    }
    QString out() const { return t.dir.path(QStringLiteral("out.bin")); }
    // Has the port writes recorded in trace.txt, one line for each write: the port, then the byte,
    // both in hex.
    QProcessEnvironment traced() const {
        QProcessEnvironment env = headless();
        env.insert(QStringLiteral("LUMIVOR_PORT_TRACE"), t.dir.path(QStringLiteral("trace.txt")));
        return env;
    }
    QByteArray trace() const { return TempDir::read(t.dir.path(QStringLiteral("trace.txt"))); }
    // The program's settings in the test's folder, and network output held to a node on this
    // machine.
    QProcessEnvironment networked(uint16_t port) const {
        QProcessEnvironment env = headless();
        env.insert(QStringLiteral("HOME"), t.dir.path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), t.dir.path(QStringLiteral("config")));
        env.insert(QStringLiteral("LUMIVOR_DMX_PORT"), QString::number(port));
        env.insert(QStringLiteral("LUMIVOR_DMX_LOOPBACK_ONLY"), QStringLiteral("1"));
        return env;
    }
    // Must stay in step with XDG_CONFIG_HOME in networked(): tests write and read here the same
    // file that the program run with that environment uses.
    QString settingsFile() const {
        return t.dir.path(QStringLiteral("config/Lumivor/Lumivor.conf"));
    }
    TrackFixture t;
};

// The writes that darken a parallel port at base 378: a zero byte for channels 1 to 8, a zero byte
// for channels 9 to 16, and the control port writes after each. A show on the port begins and ends
// with them.
const QByteArray Reset378 = "0378 00\n037a 02\n0378 00\n037a 01\n037a 03\n";
} // namespace

TEST_F(Commands, FirmwareWritesTheImageTheDialogBuilds) {
    struct Case {
        uint8_t type;
        QStringList options;
        FirmwareKind kind;
        uint8_t speed;
    };
    // Without a kind option, type 0 gives the simple firmware and types 1 and 3 the controller
    // one. The last number is the speed value the image is built with: no option gives 16,
    // "--speed 5" gives 32 and "--speed 20" gives 0.
    const Case cases[] = {
        {0, {}, FirmwareKind::Simple, 16},
        {0,
         {QStringLiteral("--controller"), QStringLiteral("--speed"), QStringLiteral("5")},
         FirmwareKind::Controller,
         32},
        {1, {}, FirmwareKind::Controller, 16},
        {3, {QStringLiteral("--speed"), QStringLiteral("20")}, FirmwareKind::Controller, 0},
    };
    for (const Case& c : cases) {
        const QString prj = project(c.type);
        const RunResult r = lumivor(
            QStringList{QStringLiteral("firmware"), prj, QStringLiteral("-o"), out()} + c.options);
        EXPECT_EQ(r.status, 0) << r.err.constData();
        QString error;
        // The image is built a second time in this process from the same state and compared byte
        // for byte. The output file is overwritten in each round, so a stale image from the round
        // before would differ.
        EXPECT_EQ(TempDir::read(out()).toHex(),
                  buildFirmware(t.state, {c.kind, c.speed}, &error)->toHex())
            << int(c.type);
    }
}

TEST_F(Commands, FirmwareRefusalsAndUsageErrors) {
    const QString prj = project(1);
    // Type 1 cannot go into the simple firmware. The command line itself is correct, so the status
    // is 1 and not 2.
    const RunResult simple = lumivor(
        {QStringLiteral("firmware"), prj, QStringLiteral("-o"), out(), QStringLiteral("--simple")});
    EXPECT_EQ(simple.status, 1);
    EXPECT_TRUE(QString::fromUtf8(simple.err).contains(QStringLiteral("Простая прошивка")));
    EXPECT_FALSE(QFile::exists(out()));

    // In order: no output file, a speed that is not offered, both kinds at once, no project, and
    // two projects.
    for (const QStringList& args :
         {QStringList{prj},
          QStringList{prj, QStringLiteral("-o"), out(), QStringLiteral("--speed"),
                      QStringLiteral("7")},
          QStringList{prj, QStringLiteral("-o"), out(), QStringLiteral("--simple"),
                      QStringLiteral("--controller")},
          QStringList{QStringLiteral("-o"), out()},
          QStringList{prj, prj, QStringLiteral("-o"), out()}}) {
        const RunResult r = lumivor(QStringList{QStringLiteral("firmware")} + args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        // A usage error is a single line; a page of help printed after it would fail here.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
    }
    EXPECT_FALSE(QFile::exists(out()));

    // Track entries count from 1, so this is b.eff. The project file still names it, and the
    // refusal must say which effect is missing and leave no half-made image.
    QFile::remove(t.state.TrackPaths[2]);
    const RunResult broken =
        lumivor({QStringLiteral("firmware"), prj, QStringLiteral("-o"), out()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.contains("b.eff")) << broken.err.constData();
    EXPECT_FALSE(QFile::exists(out()));
}

// As root an atomic save would put a plain file in place of a device node; a named pipe stands
// for one here.
TEST_F(Commands, FirmwareWritesOnlyARegularFile) {
    const QString prj = project(1);
    const Fifo pipe(t.dir.path(QStringLiteral("device")));
    const RunResult r =
        lumivor({QStringLiteral("firmware"), prj, QStringLiteral("-o"), pipe.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("не обычный файл")))
        << r.err.constData();
    // A refusal is not enough: the pipe itself must not have been replaced or removed.
    EXPECT_TRUE(pipe.stillThere());
}

TEST_F(Commands, PlaySendsTheTrackAndEndsWithASummary) {
    // Type 1 is the on/off project for sixteen channels that goes with lpt16.
    const QString prj = project(1);
    const RunResult r =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("lpt16"),
                 QStringLiteral("--interval"), QStringLiteral("50"), QStringLiteral("--repeat"),
                 QStringLiteral("2")},
                traced());
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    // Not on a terminal: no line rewritten in place, no line per frame, the summary last.
    const QString out = QString::fromUtf8(r.out);
    EXPECT_FALSE(out.contains(u'\r'));
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The run sends 10 frames, so one line for each frame would reach this limit.
    EXPECT_LT(lines.size(), 10);
    // Five frames in two passes make 10; the resets before and after are not counted.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Отправлено кадров: 10 · время 0:00,")))
        << lines.last().toStdString();
    EXPECT_TRUE(lines.last().contains(QStringLiteral(" · дрейф ")));
    // A frame is five writes: channels 1 to 8 as bits 0 to 7 of the data port, a control write,
    // channels 9 to 16 the same way, and two more control writes. Frame 4 has channels 8 and 9
    // lit, so the bytes are 80 and 01. Channel 16 at level 7 stays dark in an on/off project, so
    // the second byte of frames 1 to 3 is 00.
    const QByteArray pass = "0378 01\n037a 02\n0378 00\n037a 01\n037a 03\n"
                            "0378 02\n037a 02\n0378 00\n037a 01\n037a 03\n"
                            "0378 04\n037a 02\n0378 00\n037a 01\n037a 03\n"
                            "0378 80\n037a 02\n0378 01\n037a 01\n037a 03\n"
                            "0378 80\n037a 02\n0378 01\n037a 01\n037a 03\n";
    // The passes follow each other without a reset between them, so the lamps do not blink when
    // the show repeats.
    EXPECT_EQ(trace(), Reset378 + pass + pass + Reset378);
}

TEST_F(Commands, PlayRefusesWhatTheDialogRefuses) {
    const QString prj = project(1);
    const RunResult mismatch =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("lpt8")},
                traced());
    EXPECT_EQ(mismatch.status, 1);
    EXPECT_TRUE(QString::fromUtf8(mismatch.err)
                    .contains(QStringLiteral("тип проекта не соответствует выбранному устройству. "
                                             "Для этого проекта подходят: --device lpt16, com, "
                                             "sacn или artnet.")))
        << mismatch.err.constData();
    for (const QStringList& args :
         {QStringList{QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--loop")},
          QStringList{QStringLiteral("--interval"), QStringLiteral("70")},
          QStringList{QStringLiteral("--at"), QStringLiteral("25:00:00")},
          QStringList{QStringLiteral("--lpt-base"), QStringLiteral("3bc")},
          QStringList{QStringLiteral("--com"), QStringLiteral("11")}}) {
        const RunResult r = lumivor(QStringList{QStringLiteral("play"), prj} + args, traced());
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
    }
    EXPECT_TRUE(trace().isEmpty());
}

// Frames 3..4 of the 3 + 2 frame track, twice: the last frame of a.eff and the first of b.eff,
// counted in the timing log as the track's frames 3 and 4.
TEST_F(Commands, PlayFromAndToPlaysThatPartInEveryPassCountedInTrackFrames) {
    const QString prj = project(1);
    const QString csv = t.dir.path(QStringLiteral("part.csv"));
    const RunResult r =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("lpt16"),
                 QStringLiteral("--interval"), QStringLiteral("50"), QStringLiteral("--from"),
                 QStringLiteral("3"), QStringLiteral("--to"), QStringLiteral("4"),
                 QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--quiet"),
                 QStringLiteral("--timing-log"), csv},
                traced());
    EXPECT_EQ(r.status, 0) << r.err.constData();
    const QByteArray pass = "0378 04\n037a 02\n0378 00\n037a 01\n037a 03\n"
                            "0378 80\n037a 02\n0378 01\n037a 01\n037a 03\n";
    EXPECT_EQ(trace(), Reset378 + pass + pass + Reset378);
    QList<QByteArray> rows = TempDir::read(csv).split('\n');
    ASSERT_EQ(rows.size(), 1 + 4 + 1);
    QList<int> frames;
    for (int i = 1; i <= 4; ++i) {
        frames << rows[i].split(',').value(1).toInt();
    }
    EXPECT_EQ(frames, (QList<int>{3, 4, 3, 4}));

    // --from alone plays on to the end; --loop repeats the part until stopped (not run here).
    const RunResult tail =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("lpt16"),
                 QStringLiteral("--interval"), QStringLiteral("50"), QStringLiteral("--from"),
                 QStringLiteral("5")},
                traced());
    EXPECT_EQ(tail.status, 0) << tail.err.constData();

    // Beyond the track, after --to, or no frame at all: told, and nothing is sent.
    QFile::remove(t.dir.path(QStringLiteral("trace.txt")));
    for (const QStringList& args : {QStringList{QStringLiteral("--from"), QStringLiteral("6")},
                                    QStringList{QStringLiteral("--from"), QStringLiteral("4"),
                                                QStringLiteral("--to"), QStringLiteral("3")},
                                    QStringList{QStringLiteral("--from"), QStringLiteral("0")},
                                    QStringList{QStringLiteral("--from"), QStringLiteral("два")}}) {
        const RunResult refused =
            lumivor(QStringList{QStringLiteral("play"), prj, QStringLiteral("--device"),
                                QStringLiteral("lpt16")} +
                        args,
                    traced());
        EXPECT_EQ(refused.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(refused.err.contains("--")) << refused.err.constData();
    }
    EXPECT_TRUE(trace().isEmpty());
}

// Killed, interrupted, or its terminal closed: every way a user ends a run darkens the lamps.
TEST_F(Commands, EveryStopSignalStopsAnEndlessPlayWithTheReset) {
    const QString prj = project(0);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Without this, the reset left by the previous signal could satisfy the check at the end
        // of the trace.
        QFile::remove(t.dir.path(QStringLiteral("trace.txt")));
        QProcess p;
        p.setProcessEnvironment(traced());
        p.start(program(), {QStringLiteral("play"), prj, QStringLiteral("--loop"),
                            QStringLiteral("--interval"), QStringLiteral("50"),
                            QStringLiteral("--lpt-base"), QStringLiteral("278")});
        // The first output shows that the show is under way. A signal sent earlier could reach the
        // program before it is ready to handle it.
        ASSERT_TRUE(p.waitForReadyRead(10000));
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(10000));
        // The program must end by itself with status 0. Death by the signal would be a crash exit
        // and would leave the lamps as they were.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        // The same reset as Reset378, moved to ports 278 and 27a by --lpt-base. Only the end is
        // compared, since the number of frames sent before the signal varies.
        EXPECT_TRUE(trace().endsWith("0278 00\n027a 02\n0278 00\n027a 01\n027a 03\n"))
            << trace().constData();
    }
}

TEST_F(Commands, PlayOnTheControllerWritesTheSerialFrames) {
    const QString prj = project(3);
    Pty pty;
    QProcessEnvironment env = headless();
    // Puts the pseudo-terminal in the place of COM2, the port that --com 2 chooses.
    env.insert(QStringLiteral("LUMIVOR_COM2"), pty.slavePath());
    const RunResult r =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("com"),
                 QStringLiteral("--com"), QStringLiteral("2"), QStringLiteral("--interval"),
                 QStringLiteral("50")},
                env);
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // The end of the show darkens the controller's lamps.
    EXPECT_EQ(pty.read(60).toHex(), QByteArray("00000f00000000000070"
                                               "0000f000000000000070"
                                               "0000000f000000000070"
                                               "0000000000f00f000000"
                                               "0000000000f00f000000"
                                               "00000000000000000000"));
}

TEST_F(Commands, SigtermStopsAControllerShowWithADarkFrameAndACompleteTimingLog) {
    const QString prj = project(3);
    const QString csv = t.dir.path(QStringLiteral("timing.csv"));
    Pty pty;
    QProcessEnvironment env = headless();
    env.insert(QStringLiteral("LUMIVOR_COM1"), pty.slavePath());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program(),
            {QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("com"),
             QStringLiteral("--loop"), QStringLiteral("--interval"), QStringLiteral("50"),
             QStringLiteral("--timing-log"), csv});
    // One whole frame has arrived, so the endless show is running when the signal is sent.
    ASSERT_EQ(pty.read(10, 10000).size(), 10);
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    const QByteArray rest = pty.read(1 << 16, 500);
    // A stop in the middle of a frame would leave a remainder here and put the controller out of
    // step.
    EXPECT_EQ(rest.size() % 10, 0);
    EXPECT_TRUE(rest.endsWith(QByteArray(10, '\0'))) << rest.toHex().constData();
    // Every frame that reached the controller has its row; the dark frame is no frame of the show.
    const qsizetype framesReceived = 1 + rest.size() / 10 - 1;
    EXPECT_EQ(TempDir::read(csv).count('\n'), 1 + framesReceived);
}

TEST_F(Commands, PlayOnATerminalRewritesOneStatusLineInPlace) {
    const QString prj = project(0);
    Pty terminal;
    QProcess p;
    p.setProcessEnvironment(traced());
    // Only standard output goes to the terminal; standard error stays on a pipe, so an error text
    // can still be shown when the test fails.
    p.setStandardOutputFile(terminal.slavePath());
    p.start(program(), {QStringLiteral("play"), prj, QStringLiteral("--interval"),
                        QStringLiteral("100"), QStringLiteral("--repeat"), QStringLiteral("2")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QString shown = QString::fromUtf8(terminal.read(1 << 16, 500));
    EXPECT_TRUE(shown.startsWith(u'\r')) << shown.toStdString();
    // The last status shows the whole pass, then the summary stands on a line of its own.
    EXPECT_TRUE(shown.contains(QStringLiteral("\rКадр 5/5 · 0:00 из 0:00 · опоздания: ")))
        << shown.toStdString();
    // The full bar is followed by the sequence that clears the rest of the line, then a line
    // break, then the summary. A shorter status written over a longer one would otherwise leave
    // its tail behind.
    EXPECT_TRUE(
        shown.contains(QStringLiteral(" [####################]\x1b[K\r\nОтправлено кадров: 10")))
        << shown.toStdString();
    // One line end closes the status and one the summary; the updates in between use a carriage
    // return alone.
    EXPECT_EQ(shown.count(u'\n'), 2);
}

TEST_F(Commands, QuietPlayPrintsOnlyTheSummaryAndTheTimingLogHasARowPerFrame) {
    const QString prj = project(1);
    const QString csv = t.dir.path(QStringLiteral("timing.csv"));
    const QStringList args = {QStringLiteral("play"),
                              prj,
                              QStringLiteral("--device"),
                              QStringLiteral("lpt16"),
                              QStringLiteral("--interval"),
                              QStringLiteral("50"),
                              QStringLiteral("--repeat"),
                              QStringLiteral("2"),
                              QStringLiteral("--quiet"),
                              QStringLiteral("--timing-log"),
                              csv};
    // The second run writes to the same log. It must add its own header and rows after those of
    // the first and not replace them.
    for (int run = 1; run <= 2; ++run) {
        const RunResult r = lumivor(args, traced());
        EXPECT_EQ(r.status, 0) << r.err.constData();
        EXPECT_EQ(r.out.count('\n'), 1) << r.out.constData();
        EXPECT_TRUE(r.out.startsWith(QByteArrayLiteral("Отправлено кадров: 10")))
            << r.out.constData();
    }
    const QList<QByteArray> rows = TempDir::read(csv).split('\n');
    ASSERT_EQ(rows.size(), 2 * (1 + 10) + 1); // each run's header and rows, and the last line end
    for (int run = 0; run < 2; ++run) {
        // A run takes 11 lines, so the headers stand at rows 0 and 11.
        const qsizetype first = run * 11;
        EXPECT_TRUE(rows[first].startsWith("pass,frame,deadline_ms,sent_ms,lateness_ms,ch1,"))
            << run;
        for (int i = 0; i < 10; ++i) {
            const QList<QByteArray> cells = rows[first + 1 + i].split(',');
            // Five columns of timing, then the sixteen channels.
            ASSERT_EQ(cells.size(), 5 + 16) << i;
            // The pass and the frame count from 1, and the frame starts again with each pass: row
            // i = 7 is pass 7 / 5 + 1 = 2, frame 7 % 5 + 1 = 3.
            EXPECT_EQ(cells[0].toInt(), i / 5 + 1) << i;
            EXPECT_EQ(cells[1].toInt(), i % 5 + 1) << i;
            // The deadline is written with three digits after a decimal point, whatever the user's
            // locale would put there.
            EXPECT_EQ(cells[2].split('.').value(1).size(), 3) << rows[first + 1 + i].constData();
        }
    }
    // Frame 1 of the first effect: channel 1 full and channel 16 at 7.
    EXPECT_TRUE(rows[1].endsWith(",15,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7")) << rows[1].constData();
}

namespace {
// The five frames of the show in the channel values the fixture gives them.
std::vector<FrameValues> showFrames() {
    // Must agree with the two effects that project() makes. Indexes count from 0 here, so v[15] is
    // channel 16, and v[7] and v[8] are channels 8 and 9.
    std::vector<FrameValues> frames;
    for (int f = 1; f <= 3; ++f) {
        FrameValues v{};
        v[static_cast<size_t>(f - 1)] = 15;
        v[15] = 7;
        frames.push_back(v);
    }
    for (int f = 1; f <= 2; ++f) {
        FrameValues v{};
        v[7] = 15;
        v[8] = 15;
        frames.push_back(v);
    }
    return frames;
}
} // namespace

TEST_F(Commands, PlayOnSacnSendsEveryFrameThenTheStopStepsFromTheFlagsAlone) {
    const QString prj = project(3);
    UdpReceiver node;
    {
        // Saved settings of another show: the command line must not take them.
        QSettings saved(settingsFile(), QSettings::IniFormat);
        saveNetworkSettings(saved, {NetworkProtocol::Sacn, QStringLiteral("10.0.0.1"), 300, 40, 20,
                                    QStringLiteral("Другой")});
    }
    // Universe, priority and source name are not given, so the defaults 1, 100 and "Lumivor" must
    // be used and not the saved 300, 20 and the other name. Address 497 is the last that holds
    // sixteen channels: 497 + 15 = 512.
    const RunResult r =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("sacn"),
                 QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--address"),
                 QStringLiteral("497"), QStringLiteral("--interval"), QStringLiteral("50")},
                networked(node.port()));
    ASSERT_EQ(r.status, 0) << r.err.constData();

    QSettings kept(settingsFile(), QSettings::IniFormat);
    // The source id is the one thing taken from the settings file. It is read after the run, so
    // the packets match only if the program sent the id that the file keeps.
    const E131Source source{sourceCid(kept), QStringLiteral("Lumivor"), 100};
    std::vector<QByteArray> expected;
    uint8_t sequence = 0;
    for (const FrameValues& v : showFrames()) {
        expected.push_back(
            e131DataPacket(source, 1, sequence++, false, dmxSlots(v, 497, DmxLevels::Sixteen)));
    }
    // Numbers run on without a gap: frames 0 to 4, the dark packet 5, the three terminated packets
    // 6 to 8, nine in all.
    expected.push_back(e131DataPacket(source, 1, sequence++, false, {}));
    for (int i = 0; i < 3; ++i) {
        expected.push_back(e131DataPacket(source, 1, sequence++, true, {}));
    }
    const std::vector<QByteArray> arrived = node.drain();
    // The sizes are asserted first, because the loop below indexes both lists.
    ASSERT_EQ(arrived.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(arrived[i].toHex(' '), expected[i].toHex(' ')) << "packet " << i;
    }
}

TEST_F(Commands, PlayWithASyncUniverseFollowsEveryFrameWithItsSynchronisation) {
    const QString prj = project(3);
    UdpReceiver node;
    const RunResult r = lumivor(
        {QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("sacn"),
         QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--interval"),
         QStringLiteral("50"), QStringLiteral("--sync-universe"), QStringLiteral("9")},
        networked(node.port()));
    ASSERT_EQ(r.status, 0) << r.err.constData();
    QSettings kept(settingsFile(), QSettings::IniFormat);
    const std::vector<QByteArray> arrived = node.drain();
    // Each frame and the dark one: data naming universe 9, then its synchronisation; then the
    // three terminated packets.
    const size_t frames = showFrames().size() + 1;
    ASSERT_EQ(arrived.size(), 2 * frames + 3);
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(arrived[2 * i].mid(109, 2).toHex(), "0009") << "data " << i;
        EXPECT_EQ(arrived[2 * i + 1].toHex(' '),
                  e131SyncPacket(sourceCid(kept), 9, static_cast<uint8_t>(i)).toHex(' '))
            << "sync " << i;
    }
}

TEST_F(Commands, PlayOnArtNetSendsThePortAddressGiven) {
    const QString prj = project(1);
    UdpReceiver node;
    const RunResult r = lumivor(
        {QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("artnet"),
         QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--universe"),
         QStringLiteral("7"), QStringLiteral("--interval"), QStringLiteral("50")},
        networked(node.port()));
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.out.startsWith(QByteArrayLiteral("Отправлено кадров: 5 "))) << r.out.constData();
    std::vector<QByteArray> expected;
    // Art-Net counts from 1, so the frames take 1 to 5 and the dark packet 6. A type 1 project is
    // sent with on/off levels, and the address not given is 1.
    uint8_t sequence = 1;
    for (const FrameValues& v : showFrames()) {
        expected.push_back(artDmxPacket(7, sequence++, dmxSlots(v, 1, DmxLevels::OnOff)));
    }
    expected.push_back(artDmxPacket(7, sequence, {}));
    EXPECT_EQ(node.drain(), expected);
}

TEST_F(Commands, PlayOnTheNetworkRefusesBadFlagsAndArtNetWithoutANode) {
    const QString prj = project(3);
    UdpReceiver node;
    const RunResult noNode =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--device"), QStringLiteral("artnet")},
                networked(node.port()));
    EXPECT_EQ(noNode.status, 1);
    EXPECT_TRUE(QString::fromUtf8(noNode.err).contains(QStringLiteral("укажите адрес узла")))
        << noNode.err.constData();
    EXPECT_TRUE(noNode.err.contains("--host")) << noNode.err.constData();
    const QString host = QStringLiteral("127.0.0.1");
    const struct {
        const char* device;
        QStringList flags;
    } usage[] = {
        {"sacn", {QStringLiteral("--universe"), QStringLiteral("0")}},
        {"sacn", {QStringLiteral("--universe"), QStringLiteral("64000")}},
        {"artnet", {QStringLiteral("--universe"), QStringLiteral("32768")}},
        {"artnet", {QStringLiteral("--universe"), QStringLiteral("-1")}},
        {"sacn", {QStringLiteral("--universe"), QStringLiteral("one")}},
        {"sacn", {QStringLiteral("--address"), QStringLiteral("0")}},
        {"artnet", {QStringLiteral("--address"), QStringLiteral("498")}},
        {"sacn", {QStringLiteral("--priority"), QStringLiteral("201")}},
        {"sacn", {QStringLiteral("--sync-universe"), QStringLiteral("0")}},
        {"sacn", {QStringLiteral("--sync-universe"), QStringLiteral("64000")}},
        {"sacn", {QStringLiteral("--host"), QStringLiteral("node one")}},
        {"artnet", {QStringLiteral("--host"), QStringLiteral("10.0.0.256")}},
    };
    for (const auto& u : usage) {
        QStringList args{QStringLiteral("play"), prj, QStringLiteral("--device"),
                         QLatin1String(u.device)};
        if (!u.flags.contains(QStringLiteral("--host"))) {
            args << QStringLiteral("--host") << host;
        }
        const RunResult r = lumivor(args + u.flags, networked(node.port()));
        EXPECT_EQ(r.status, 2) << u.device << " " << u.flags.join(u' ').toStdString();
    }
    EXPECT_TRUE(node.drain().empty());
}

TEST_F(Commands, PlayTakesTheMusicAlongAndTheLampsNeverWaitForIt) {
    const QString prj = project(1);
    const QString song =
        t.dir.write(QStringLiteral("song.wav"), encodeWav(QList<int16_t>(8000, 2000), 8000));
    struct Case {
        const char* what;
        QByteArray sidecar;
        bool noMusic;
        const char* said; // on standard error; nothing when empty
    };
    // A sidecar file beside the project names the music. The first case has a good file but
    // nowhere to play it, the second and third a cut-off JSON text, and the last a file that does
    // not exist. With --no-music the damaged sidecar is not even reported.
    const Case cases[] = {
        {"music, no sound server", R"({"music": {"file": "song.wav", "offsetMs": 0}})", false,
         "Звук выводить некуда: нет ни звукового сервера, ни устройства. Показ идёт без музыки."},
        {"damaged sidecar", "{\"music\":", false, "повреждён"},
        {"damaged sidecar left out", "{\"music\":", true, ""},
        {"missing music", R"({"music": {"file": "gone.ogg"}})", false, "Музыка не найдена: "},
    };
    const QByteArray pass = "0378 01\n037a 02\n0378 00\n037a 01\n037a 03\n"
                            "0378 02\n037a 02\n0378 00\n037a 01\n037a 03\n"
                            "0378 04\n037a 02\n0378 00\n037a 01\n037a 03\n"
                            "0378 80\n037a 02\n0378 01\n037a 01\n037a 03\n"
                            "0378 80\n037a 02\n0378 01\n037a 01\n037a 03\n";
    for (const Case& c : cases) {
        t.dir.write(QStringLiteral("show.lumivor"), c.sidecar);
        // The trace is compared whole, so the writes of the previous case must be gone.
        QFile::remove(t.dir.path(QStringLiteral("trace.txt")));
        QStringList args = {QStringLiteral("play"),       prj,
                            QStringLiteral("--device"),   QStringLiteral("lpt16"),
                            QStringLiteral("--interval"), QStringLiteral("50")};
        if (c.noMusic) {
            args << QStringLiteral("--no-music");
        }
        // A machine without a sound server: none to be found under the user's runtime folder, and
        // the one named does not exist.
        QProcessEnvironment env = traced();
        QDir().mkpath(t.dir.path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), t.dir.path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_SERVER"),
                   QStringLiteral("unix:") + t.dir.path(QStringLiteral("runtime/none")));
        const RunResult r = lumivor(args, env);
        // Trouble with the music is a warning: the show runs and the status stays 0.
        EXPECT_EQ(r.status, 0) << c.what;
        const QString err = QString::fromUtf8(r.err);
        // Every line is the program's own, none the sound system's.
        const QStringList ours = err.split(u'\n', Qt::SkipEmptyParts);
        // The filter keeps the lines that begin with the program's name; the lists are equal only
        // if no other line was printed.
        EXPECT_EQ(ours.filter(QRegularExpression("^lumivor: ")), ours) << c.what;
        if (*c.said) {
            ASSERT_EQ(ours.size(), 1) << c.what << r.err.constData();
            EXPECT_TRUE(ours.first().contains(QString::fromUtf8(c.said))) << c.what;
        } else {
            EXPECT_TRUE(ours.isEmpty()) << c.what << r.err.constData();
        }
        // The port writes are the same in all the cases, so lost or damaged music neither drops
        // nor adds a frame.
        EXPECT_EQ(trace(), Reset378 + pass + Reset378) << c.what;
    }
}

TEST_F(Commands, AFlagOfAnotherDeviceIsAUsageError) {
    const QString prj = project(0);
    UdpReceiver node;
    const struct {
        const char* device;
        QStringList flag;
    } cases[] = {
        {"lpt8", {QStringLiteral("--host"), QStringLiteral("127.0.0.1")}},
        {"lpt16", {QStringLiteral("--universe"), QStringLiteral("2")}},
        {"com", {QStringLiteral("--address"), QStringLiteral("3")}},
        {"com", {QStringLiteral("--priority"), QStringLiteral("100")}},
        {"lpt8", {QStringLiteral("--com"), QStringLiteral("1")}},
        {"com", {QStringLiteral("--lpt-base"), QStringLiteral("378")}},
        {"sacn", {QStringLiteral("--com"), QStringLiteral("2")}},
        {"artnet", {QStringLiteral("--lpt-base"), QStringLiteral("278")}},
        {"artnet", {QStringLiteral("--priority"), QStringLiteral("100")}},
        {"artnet", {QStringLiteral("--sync-universe"), QStringLiteral("2")}},
        {"com", {QStringLiteral("--sync-universe"), QStringLiteral("2")}},
    };
    for (const auto& c : cases) {
        QStringList args{QStringLiteral("play"), prj, QStringLiteral("--device"),
                         QLatin1String(c.device)};
        if (QByteArray(c.device).startsWith("sacn") || QByteArray(c.device) == "artnet") {
            args << QStringLiteral("--host") << QStringLiteral("127.0.0.1");
        }
        QProcessEnvironment env = networked(node.port());
        env.insert(QStringLiteral("LUMIVOR_PORT_TRACE"), t.dir.path(QStringLiteral("trace.txt")));
        const RunResult r = lumivor(args + c.flag, env);
        const QString what = QLatin1String(c.device) + u' ' + c.flag.first();
        EXPECT_EQ(r.status, 2) << what.toStdString();
        EXPECT_TRUE(
            QString::fromUtf8(r.err).contains(QStringLiteral("«%1» не относится к устройству %2")
                                                  .arg(c.flag.first(), QLatin1String(c.device))))
            << r.err.constData();
    }
    EXPECT_TRUE(trace().isEmpty());
    EXPECT_TRUE(node.drain().empty());
}

TEST_F(Commands, PlayOnANarrowTerminalKeepsItsStatusLineOnOneRowAndShowsThePass) {
    const QString prj = project(0);
    Pty terminal;
    terminal.setColumns(40);
    QProcess p;
    p.setProcessEnvironment(traced());
    p.setStandardOutputFile(terminal.slavePath());
    p.start(program(), {QStringLiteral("play"), prj, QStringLiteral("--interval"),
                        QStringLiteral("100"), QStringLiteral("--repeat"), QStringLiteral("2")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QString shown = QString::fromUtf8(terminal.read(1 << 16, 500));
    // The first "\r\n" ends the status, so what stands before it is only the rewritten line in its
    // successive states, divided by carriage returns.
    const QString statusLines = shown.section(QStringLiteral("\r\n"), 0, 0);
    const QStringList lines = statusLines.split(u'\r', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << shown.toStdString();
    for (const QString& line : lines) {
        ASSERT_TRUE(line.endsWith(QStringLiteral("\x1b[K"))) << line.toStdString();
        // The clearing sequence is three characters that take no room on the screen, so they are
        // not counted. The visible text must stay below 40: a line that wrapped would leave its
        // first row behind, since a carriage return goes back only to the start of the current
        // one.
        EXPECT_LT(line.size() - 3, 40) << line.toStdString();
    }
    // The wide terminal of the same run shows which pass of the two is going.
    Pty wide;
    wide.setColumns(200);
    QProcess again;
    again.setProcessEnvironment(traced());
    again.setStandardOutputFile(wide.slavePath());
    again.start(program(),
                {QStringLiteral("play"), prj, QStringLiteral("--interval"), QStringLiteral("100"),
                 QStringLiteral("--repeat"), QStringLiteral("2")});
    ASSERT_TRUE(again.waitForFinished(10000));
    const QString wideShown = QString::fromUtf8(wide.read(1 << 16, 500));
    // The bracket right after the pass number is the start of the progress bar, so the pass is
    // shown before the bar.
    EXPECT_TRUE(wideShown.contains(QStringLiteral(" · проход 2 ["))) << wideShown.toStdString();
    EXPECT_TRUE(wideShown.contains(QStringLiteral(" · проход 1 "))) << wideShown.toStdString();
}

TEST_F(Commands, PlayRefusesATimingLogThatIsAnotherFile) {
    const QString prj = project(0);
    // An ordinary table whose first line is not the header of a timing log.
    const QByteArray table = "name,age\nАня,7\n";
    const QString csv = t.dir.write(QStringLiteral("table.csv"), table);
    const RunResult r =
        lumivor({QStringLiteral("play"), prj, QStringLiteral("--timing-log"), csv}, traced());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("не журнал времени")))
        << r.err.constData();
    // The user's table is left byte for byte as it was, and the refusal comes before the first
    // port write, so the lamps are not touched either.
    EXPECT_EQ(TempDir::read(csv), table);
    EXPECT_TRUE(trace().isEmpty());
}

// A named pipe would hold the run before its first frame until something read it.
TEST_F(Commands, PlayRefusesATimingLogThatIsNoRegularFile) {
    const QString prj = project(0);
    const Fifo pipe(t.dir.path(QStringLiteral("timing.csv")));
    const RunResult r = lumivor(
        {QStringLiteral("play"), prj, QStringLiteral("--timing-log"), pipe.path()}, traced());
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(
        pipe.path() + QStringLiteral(" не записывается: не обычный файл")))
        << r.err.constData();
    EXPECT_TRUE(pipe.stillThere());
    EXPECT_TRUE(trace().isEmpty());
}

TEST_F(Commands, TestLightsTheNamedChannelOnSacnUntilSigtermThenDarkens) {
    const QString prj = project(2);
    QString error;
    ASSERT_TRUE(saveSidecar(
        prj, {std::nullopt, {}, {QString(), QString(), QStringLiteral("Крыша")}}, &error));
    UdpReceiver node;
    QProcess p;
    p.setProcessEnvironment(networked(node.port()));
    p.start(program(),
            {QStringLiteral("test"), prj, QStringLiteral("--device"), QStringLiteral("sacn"),
             QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--channel"),
             QStringLiteral("3"), QStringLiteral("--interval"), QStringLiteral("50")});
    ASSERT_TRUE(p.waitForReadyRead(10000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput())
                    .startsWith(QStringLiteral("Горит канал 3: Крыша, яркость 15.")));
    std::vector<QByteArray> arrived = {node.next(), node.next()};
    ASSERT_FALSE(arrived.back().isEmpty());
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();

    // What a DMX node received: channel 3 alone at full, frame after frame, then no slot lit.
    QSettings kept(settingsFile(), QSettings::IniFormat);
    const E131Source source{sourceCid(kept), QStringLiteral("Lumivor"), 100};
    FrameValues third{};
    third[2] = 15;
    for (const QByteArray& packet : node.drain()) {
        arrived.push_back(packet);
    }
    const size_t frames = arrived.size() - 4;
    ASSERT_GE(frames, 2u);
    for (size_t i = 0; i < arrived.size(); ++i) {
        const uint8_t sequence = static_cast<uint8_t>(i);
        const QByteArray expected =
            i < frames
                ? e131DataPacket(source, 1, sequence, false, dmxSlots(third, 1, DmxLevels::Sixteen))
                : e131DataPacket(source, 1, sequence, i > frames, {});
        EXPECT_EQ(arrived[i].toHex(' '), expected.toHex(' ')) << "packet " << i;
    }
}

TEST_F(Commands, TestOnAnOnOffBoardLightsAllEightAtFullAndRefusesWhatDoesNotFit) {
    const QString prj = project(0);
    QProcess p;
    p.setProcessEnvironment(traced());
    p.start(program(),
            {QStringLiteral("test"), prj, QStringLiteral("--all"), QStringLiteral("--level"),
             QStringLiteral("7"), QStringLiteral("--interval"), QStringLiteral("50")});
    ASSERT_TRUE(p.waitForReadyRead(10000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput())
                    .startsWith(QStringLiteral("Горят все каналы (8), яркость 15.")));
    // The first frame goes out an interval after the board is open.
    for (int waited = 0; waited < 5000 && !trace().contains("0378 ff"); waited += 20) {
        QThread::msleep(20);
    }
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("на 15")));
    const QByteArray writes = trace();
    EXPECT_TRUE(writes.startsWith(Reset378)) << writes.constData();
    EXPECT_TRUE(writes.endsWith(Reset378)) << writes.constData();
    EXPECT_TRUE(writes.contains(QByteArray(Reset378) + "0378 ff\n")) << writes.constData();

    const struct {
        const char* what;
        QStringList flags;
        int status;
    } refused[] = {
        {"channel 9 of eight", {QStringLiteral("--channel"), QStringLiteral("9")}, 2},
        {"channel 0", {QStringLiteral("--channel"), QStringLiteral("0")}, 2},
        {"level 16", {QStringLiteral("--level"), QStringLiteral("16")}, 2},
        {"level 0", {QStringLiteral("--level"), QStringLiteral("0")}, 2},
        {"channel and all",
         {QStringLiteral("--channel"), QStringLiteral("2"), QStringLiteral("--all")},
         2},
        {"a port of another device", {QStringLiteral("--com"), QStringLiteral("2")}, 2},
        {"a board that does not play the project",
         {QStringLiteral("--device"), QStringLiteral("lpt8")},
         1},
    };
    QFile::remove(t.dir.path(QStringLiteral("trace.txt")));
    const QString sixteen = t.dir.path(QStringLiteral("sixteen.prj"));
    QString error;
    ASSERT_TRUE(saveProjectFile(sixteen, ProjectData{1, {}, {}}, &error));
    for (const auto& r : refused) {
        const RunResult run = lumivor(
            QStringList{QStringLiteral("test"), r.status == 1 ? sixteen : prj} + r.flags, traced());
        EXPECT_EQ(run.status, r.status) << r.what << ": " << run.err.constData();
    }
    EXPECT_TRUE(trace().isEmpty());
}
