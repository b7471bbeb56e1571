#include "ProgramRun.h"
#include "RigFixture.h"
#include "SacnTraffic.h"
#include "UdpReceiver.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {
// A show of a front of 3 frames and a roof of 5 (channel 1 of frame f at f and 5 + f), played
// by the program as a user's shell runs it, its network held to a receiver of this machine.
class RigCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.project(QStringLiteral("front.prj"), 3, 3,
                        [](int c, int f) { return c == 1 ? f : 0; });
        fixture.project(QStringLiteral("roof/roof.prj"), 3, 5,
                        [](int c, int f) { return c == 1 ? 5 + f : 0; });
        qputenv("LUMIVOR_DMX_PORT", QByteArray::number(node.port()));
        qputenv("LUMIVOR_DMX_LOOPBACK_ONLY", "1");
        qputenv("LUMIVOR_COM5", fixture.track.dir.path(QStringLiteral("no-such-tty")).toUtf8());
        qputenv("XDG_CONFIG_HOME", fixture.track.dir.path(QStringLiteral("config")).toUtf8());
    }
    void TearDown() override {
        for (const char* name :
             {"LUMIVOR_DMX_PORT", "LUMIVOR_DMX_LOOPBACK_ONLY", "LUMIVOR_COM5", "XDG_CONFIG_HOME"}) {
            qunsetenv(name);
        }
    }
    QString rig(const char* roofDevice) {
        return fixture.rig(QByteArray(R"({"intervalMs": 50, "parts": [
            {"project": "front.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 1}},
            {"project": "roof/roof.prj", "device": )") +
                           roofDevice + "}]}");
    }
    ProgramRun play(const QString& show, QStringList flags = {}) {
        return runLumivor(QStringList{QStringLiteral("play"), show} + flags);
    }

    RigFixture fixture;
    UdpReceiver node;
};

const char* const SacnRoof = R"({"kind": "sacn", "host": "127.0.0.1", "universe": 2})";

} // namespace

TEST_F(RigCommand, PlaysEveryPartOnOneClockEachFrameSynchronisedOnce) {
    const QString csv = fixture.track.dir.path(QStringLiteral("timing.csv"));
    const ProgramRun r = play(rig(SacnRoof), {QStringLiteral("--repeat"), QStringLiteral("2"),
                                              QStringLiteral("--timing-log"), csv});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("Отправлено кадров: 10")) << r.out.constData();
    // The universes 1 and 2 bring the synchronisation of universe 3.
    const QStringList pass{"u1=1", "u2=6",  "sync3", "u1=2", "u2=7",  "sync3", "u1=3",
                           "u2=8", "sync3", "u1=0",  "u2=9", "sync3", "u2=10", "sync3"};
    const QStringList end{"u1=0", "u2=0", "sync3", "u1=0", "u2=0"};
    EXPECT_EQ(sacnDescribed(node.drain()), pass + pass + end);
    EXPECT_EQ(TempDir::read(csv).count('\n'), 1 + 10);
}

TEST_F(RigCommand, TheSyncUniverseFlagChoosesTheSynchronisation) {
    const ProgramRun r =
        play(rig(SacnRoof), {QStringLiteral("--sync-universe"), QStringLiteral("40")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const QStringList packets = sacnDescribed(node.drain());
    EXPECT_EQ(packets.count(QStringLiteral("sync40")), 5 + 1);
    EXPECT_EQ(packets.filter(QStringLiteral("sync")).size(), 5 + 1);
}

// The roof's controller is not plugged in: it is named, and the front plays its show.
TEST_F(RigCommand, APartWhoseDeviceDoesNotOpenIsNamedAndTheOthersPlay) {
    const ProgramRun r = play(rig(R"({"kind": "com", "com": 5})"));
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Часть 2 («roof/roof.prj»): ")))
        << r.err.constData();
    const QStringList packets = sacnDescribed(node.drain());
    EXPECT_EQ(packets.mid(0, 5), QStringList({"u1=1", "u1=2", "u1=3", "u1=0", "u1=0"}));
}

TEST_F(RigCommand, RefusesWhatTheShowCannotPlay) {
    struct Case {
        const char* what;
        const char* roof;
        QStringList flags;
        int status;
        const char* says;
    };
    const std::vector<Case> cases{
        {"a device flag", SacnRoof, {"--device", "com"}, 2, "«--device» не относится к показу"},
        {"a frame interval", SacnRoof, {"--interval", "100"}, 2, "«--interval» не относится"},
        {"a synchronisation past the last universe",
         SacnRoof,
         {"--sync-universe", "64000"},
         2,
         "«--sync-universe»: вселенная от 1 до 63999"},
        {"two parts on one universe",
         R"({"kind": "sacn", "host": "127.0.0.1", "universe": 1})",
         {},
         1,
         "Часть 2 («roof/roof.prj»): адреса"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = play(rig(c.roof), c.flags);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.says)))
            << c.what << ": " << r.err.constData();
    }
    // No device of the show opens: the run fails, every part named.
    const QString nowhere = fixture.rig(R"({"parts": [
        {"project": "front.prj", "device": {"kind": "com", "com": 5}}]})",
                                        QStringLiteral("nowhere.rig"));
    const ProgramRun noSacn =
        play(nowhere, {QStringLiteral("--sync-universe"), QStringLiteral("9")});
    EXPECT_EQ(noSacn.status, 2);
    EXPECT_TRUE(
        QString::fromUtf8(noSacn.err).contains(QStringLiteral("в показе нет ни одной части sACN")))
        << noSacn.err.constData();
    const ProgramRun r = play(nowhere);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Часть 1 («front.prj»): ")))
        << r.err.constData();
    EXPECT_TRUE(node.drain().empty());
}
