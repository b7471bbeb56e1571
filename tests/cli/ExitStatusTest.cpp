// Every verb run as a user runs it: done is 0, a file or a device refused is 1, a wrong command
// line is 2, and what the program says of it is Russian and names what is wrong.
#include "EnvVar.h"
#include "ProgramRun.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "TempDir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A type-0 project of one effect, the effect, a scene, a schedule, and a project with beats.
struct Show : ::testing::Test {
    TempDir dir;
    // Three frames of an on/off effect, every lamp on.
    QString effect =
        dir.write(QStringLiteral("a.eff"), QByteArray("\0\3\0", 3) + QByteArray(48, 15));
    QString project = dir.path(QStringLiteral("show.prj"));
    QString scene = dir.write(QStringLiteral("house.scn"), QByteArray(16406, '\0'));
    QString schedule = dir.write(
        QStringLiteral("plan.json"),
        R"({"entries": [{"project": "show.prj", "days": [1], "from": "17:00", "to": "18:00"}]})");
    QString beatsProject = dir.path(QStringLiteral("beats.prj"));
    QString trace = dir.path(QStringLiteral("trace.txt"));
    QString missing = dir.path(QStringLiteral("none.prj"));
    EnvVar loopback{"LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1")};
    EnvVar port{"LUMIVOR_PORT_TRACE", trace};
    EnvVar com{"LUMIVOR_COM2", dir.path(QStringLiteral("ttyGone"))};
    void SetUp() override {
        QString error;
        ASSERT_TRUE(saveProjectFile(project, ProjectData{0, {effect}, {effect}}, &error));
        ASSERT_TRUE(saveProjectFile(beatsProject, ProjectData{3, {}, {}}, &error));
        dir.write(QStringLiteral("song.wav"), "RIFF");
        ASSERT_TRUE(saveSidecar(beatsProject,
                                {ProjectMusic{dir.path(QStringLiteral("song.wav")), 0, {100}}, {}},
                                &error));
    }
    QString out(const char* name) const { return dir.path(QLatin1String(name)); }
};

struct Case {
    QStringList args;
    int status;
    QString says; // a part of the one line on stderr; nothing is said on success
};

} // namespace

TEST_F(Show, EveryVerbEndsWithTheStatusOfItsKindAndSaysWhyInRussian) {
    const QString eff = QStringLiteral("— это файл эффекта, а нужен файл проекта");
    const Case cases[] = {
        {{"info", project}, 0, {}},
        {{"info", missing},
         1,
         "Не удалось открыть файл проекта " + missing + ": нет такого файла или папки"},
        {{"info", effect, project}, 2, "lumivor info: лишний аргумент «" + project + "»"},
        {{"info"}, 2, "lumivor info: нужен файл проекта"},
        {{"info", project, "--bogus"}, 2, "lumivor info: неизвестный флаг «--bogus»"},

        {{"render", scene, "-o", out("x.png")}, 0, {}},
        {{"render", effect, "-o", out("y.png")},
         1,
         effect + " — это файл эффекта, а нужен "
                  "файл сцены"},
        {{"render", scene, "--grid", "--grid", "-o", out("z.png")},
         2,
         "lumivor render: флаг «--grid» указан дважды"},

        {{"firmware", project, "-o", out("x.bin")}, 0, {}},
        {{"firmware", effect, "-o", out("y.bin")}, 1, effect + ' ' + eff},
        {{"firmware", project, "-o", out("z.bin"), "--speed", "5", "--speed", "20"},
         2,
         "lumivor firmware: флаг «--speed» указан дважды"},

        {{"play", project, "--interval", "50", "--quiet"}, 0, {}},
        {{"play", project, "--device", "com", "--com", "2", "--quiet"},
         1,
         "Не удалось открыть порт COM 2"},
        {{"play", project, "--repeat", "0"}, 2, "lumivor play: «--repeat»: допустимо от 1 до 255"},
        {{"play", project, "--repeat", "-2"}, 2, "lumivor play: «--repeat»: допустимо от 1 до 255"},
        {{"play", project, "--repeat", "2", "--repeat", "3"},
         2,
         "lumivor play: флаг «--repeat» указан дважды"},
        {{"play", project, "--bogus"}, 2, "lumivor play: неизвестный флаг «--bogus»"},

        // The test verb lights until it is stopped; its run to the end is a test of its own.
        {{"test", missing},
         1,
         "Не удалось открыть файл проекта " + missing + ": нет такого файла или папки"},
        {{"test", effect}, 1, effect + ' ' + eff},
        {{"test", project, "--channel", "-3"}, 2, "lumivor test: --channel: номер канала от 1"},
        {{"test", project, "--channel", "9"}, 2, "lumivor test: --channel: в проекте 8 каналов"},
        {{"test", project, "--all", "--all"}, 2, "lumivor test: флаг «--all» указан дважды"},
        {{"play", project, "--interval", "-100"},
         2,
         "lumivor play: «--interval»: время кадра должно быть от 50 до 1000 мс"},
        {{"play", project, "--device", "sacn", "--universe", "-5"},
         2,
         "lumivor play: «--universe»: номер вселенной для sACN (E1.31) должен быть от 1 до"},

        {{"schedule", schedule, "--plan", "--days", "1", "--from", "2027-01-04T00:00"}, 0, {}},
        {{"schedule", project, "--plan"},
         1,
         project + " — это файл проекта, а нужен файл расписания"},
        {{"schedule", out("none.json"), "--plan"}, 1, "нет такого файла или папки"},
        {{"schedule", schedule, "--plan", "--days", "-1"},
         2,
         "lumivor schedule: «--days»: допустимо от 1 до 366"},

        {{"beats", beatsProject}, 0, {}},
        {{"beats", project}, 1, "нет музыки"},
        {{"beats", effect}, 1, effect + ' ' + eff},
        {{"beats", project, "--bogus"}, 2, "lumivor beats: неизвестный флаг «--bogus»"},

        {{"pattern", effect, "chase", "-o", out("x.eff")}, 0, {}},
        {{"pattern", out("none.eff"), "chase"}, 1, "нет такого файла или папки"},
        {{"pattern", effect, "chase", "--width", "-3"},
         2,
         "lumivor pattern: «--width» (ширина): допустимо от 1 до"},
        {{"pattern", effect, "chase", "--width", "2", "--width", "3"},
         2,
         "lumivor pattern: флаг «--width» указан дважды"},

        {{"transform", effect, "cascade", "2", "-o", out("y.eff")}, 0, {}},
        {{"transform", project, "reverse"},
         1,
         project + " — это файл проекта, а нужен файл эффекта"},
        {{"transform", effect, "cascade", "-3"},
         2,
         "lumivor transform: «cascade» (задержка каскада): допустимо от 1 до"},
        {{"transform", effect, "--frames", "1-2", "cascade", "-3", "--channels", "2"},
         2,
         "lumivor transform: «cascade» (задержка каскада): допустимо от 1 до"},
        {{"transform", effect, "-o", out("z.eff"), "reverse", "-o", out("w.eff")},
         2,
         "lumivor transform: флаг «-o» указан дважды"},
    };
    static const QRegularExpression latinWord(QStringLiteral("(^|[ (:])[A-Za-z]{3,}([ .,)]|$)"));
    for (const Case& c : cases) {
        const QString what = c.args.join(u' ');
        SCOPED_TRACE(what.toStdString());
        const ProgramRun r = runLumivor(c.args);
        const QString err = QString::fromUtf8(r.err);
        EXPECT_EQ(r.status, c.status) << err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            continue;
        }
        EXPECT_EQ(r.err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
        // Paths, flags and the names of ports and protocols aside, not one English word: neither
        // the system's nor Qt's.
        QString words = err;
        words.remove(dir.path(QString()));
        words.remove(QRegularExpression(
            QStringLiteral("--?[a-z-]+|lumivor [a-z]+|[a-z]+\\.[a-z]+|COM|LPT|sACN")));
        EXPECT_FALSE(latinWord.match(words).hasMatch()) << err.toStdString();
    }
}

// Qt's own English lines reach the terminal only for a developer who asks for them.
TEST_F(Show, QtsOwnWarningsShowOnlyWithDebugSet) {
    const QStringList args{"render", scene, "-o", out("x.png"), "--picture", out("none.png")};
    const ProgramRun quiet = runLumivor(args);
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err,
              ("lumivor: не удалось прочитать картинку " + out("none.png") + ": такого файла нет\n")
                  .toUtf8());
    EnvVar debug("LUMIVOR_DEBUG", QStringLiteral("1"));
    const ProgramRun told = runLumivor(args);
    EXPECT_EQ(told.status, 1);
    EXPECT_GT(told.err.count('\n'), 1) << told.err.constData();
}

// A twice-given flag is refused whatever its form: with "=", under its long and short names.
TEST_F(Show, AFlagGivenTwiceInAnyOfItsFormsIsRefused) {
    for (const QStringList& args :
         {QStringList{"firmware", project, "-o", out("a.bin"), "--output=" + out("b.bin")},
          QStringList{"play", project, "--universe=5", "--universe", "6", "--device", "sacn"},
          QStringList{"play", project, "--loop", "--loop"}}) {
        const ProgramRun r = runLumivor(args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("указан дважды")))
            << r.err.constData();
        EXPECT_FALSE(QFile::exists(out("a.bin")));
    }
}
