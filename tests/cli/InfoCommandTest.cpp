#include "InfoCommand.h"
#include "BeatsCommand.h"
#include "CommandLine.h"
#include "Effect.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "TempDir.h"
#include "VerbOutput.h"
#include "WavFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

Printed info(const QStringList& args) {
    return printed(runInfoCommand, args);
}

} // namespace

TEST(InfoCommand, PrintsTheDeviceTheManagerAndTheTrackLabels) {
    TempDir dir;
    QString error;
    const QString a = dir.path(QStringLiteral("a.eff"));
    const QString b = dir.path(QStringLiteral("огни.eff"));
    ASSERT_TRUE(writeEffectFile(a, Effect(2, 50), &error));
    ASSERT_TRUE(writeEffectFile(b, Effect(2, 30), &error));
    const QString file = dir.path(QStringLiteral("show.prj"));
    // The second member is the manager's list and the third the track, which may repeat, reorder
    // or go beyond the manager's files.
    ASSERT_TRUE(
        saveProjectFile(file, ProjectData{2, {a, b}, {b, a, dir.path("gone.eff")}}, &error));

    const Printed p = info({file});
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    // After the first entry, each range starts at the frame count reached so far: 30 frames give
    // 1-30, the next 50 give 30-80, and the missing file adds 0 and gives 80-80. A missing effect
    // is reported in the list itself, so the status stays 0 and the error stream stays empty.
    EXPECT_EQ(p.out, QStringLiteral("Устройство:Контроллер\nКаналы:8\nГрадаций яркости:16\n"
                                    "Менеджер эффектов: 2\na.eff\nогни.eff\n"
                                    "Трек: 3\n30  (1-30)\tогни.eff\n50  (30-80)\ta.eff\n"
                                    "0  (80-80) нет файла\tgone.eff\n"
                                    "Всего кадров: 80\n"));
    EXPECT_TRUE(p.err.isEmpty());
}

TEST(InfoCommand, DamagedProjectGivesItsReasonAndStatusOne) {
    TempDir dir;
    const QString bad = dir.write(QStringLiteral("bad.prj"), " 1 \r\n 300 \r\n");
    const Printed p = info({bad});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(p.out.isEmpty());
    EXPECT_TRUE(p.err.contains(QStringLiteral("строка 2"))) << p.err.toStdString();
    // No file at all is a usage error with status 2, unlike a file that was named but is damaged.
    EXPECT_EQ(info({}).status, 2);

    // The same through the real program, without a display.
    QProcess program;
    // The program is looked up in the directory of the test executable, so both must be built into
    // the same place.
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumivor"),
                  {QStringLiteral("info"), bad});
    program.waitForFinished(30000);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.readAllStandardError().count('\n'), 1);
}

TEST(StartFiles, ProjectEffectSceneAndPictureAreToldApartByTheirEndings) {
    TempDir dir;
    // The scene and its picture are really written, because the picture is found by looking beside
    // the scene. The project and effect paths below need not exist.
    const QString scene = dir.write(QStringLiteral("house.scn"), "");
    const QString picture = dir.write(QStringLiteral("house.png"), "");

    const auto files = startFiles({QStringLiteral("/p/show.PRJ"), scene});
    ASSERT_TRUE(files);
    EXPECT_EQ(files->project, QStringLiteral("/p/show.PRJ"));
    EXPECT_EQ(files->scene, scene);
    EXPECT_EQ(files->picture, picture); // found beside the scene
    // A picture named on the line wins over house.png, which still lies beside the scene.
    EXPECT_EQ(startFiles({scene, QStringLiteral("/x/other.jpg")})->picture,
              QStringLiteral("/x/other.jpg"));
    EXPECT_TRUE(startFiles({QStringLiteral("/p/show.prj")})->scene.isEmpty());
    const auto effect = startFiles({QStringLiteral("/e/glow.EFF"), QStringLiteral("/p/show.prj")});
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->effect, QStringLiteral("/e/glow.EFF"));
    EXPECT_EQ(effect->project, QStringLiteral("/p/show.prj"));
    EXPECT_TRUE(files->effect.isEmpty());

    // Refused are an unknown ending, two files of one kind, and a name starting with a dash even
    // though it ends in .prj.
    for (const QStringList& wrong : {QStringList{QStringLiteral("notes.txt")},
                                     QStringList{QStringLiteral("a.prj"), QStringLiteral("b.prj")},
                                     QStringList{QStringLiteral("a.eff"), QStringLiteral("b.eff")},
                                     QStringList{QStringLiteral("-x.prj")}}) {
        EXPECT_FALSE(startFiles(wrong)) << wrong.join(u' ').toStdString();
    }
    // Lines that name only start files yield no exit status, while a line that startFiles refuses
    // ends with the usage status 2.
    EXPECT_EQ(runCommandLine({QStringLiteral("show.prj")}), std::nullopt);
    EXPECT_EQ(runCommandLine({QStringLiteral("glow.eff")}), std::nullopt);
    EXPECT_EQ(runCommandLine({QStringLiteral("notes.txt")}), 2);
}

TEST(InfoCommand, TellsTheMusicItsLengthAndOffset) {
    TempDir dir;
    QString error;
    const QString file = dir.path(QStringLiteral("show.prj"));
    ASSERT_TRUE(saveProjectFile(file, ProjectData{3, {}, {}}, &error));
    // 8000 * 192 + 4000 samples at 8000 a second last 192.5 s. The length must read 3:12, so the
    // half second is dropped and not rounded up to 3:13.
    const QString song = dir.write(QStringLiteral("песня.wav"),
                                   encodeWav(QList<int16_t>(8000 * 192 + 4000, 100), 8000));
    ASSERT_TRUE(saveSidecar(file, {ProjectMusic{song, -250}, {}}, &error));

    const Printed p = info({file});
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(
        p.out.endsWith(QStringLiteral("Всего кадров: 0\nМузыка: песня.wav, 3:12, сдвиг -250 мс\n")))
        << p.out.toStdString();
    EXPECT_TRUE(p.err.isEmpty()) << p.err.toStdString();
}

TEST(InfoCommand, TellsTheChannelsNamesBesideTheirNumbers) {
    TempDir dir;
    QString error;
    const QString file = dir.path(QStringLiteral("show.prj"));
    ASSERT_TRUE(saveProjectFile(file, ProjectData{0, {}, {}}, &error));
    ASSERT_TRUE(saveSidecar(
        file, {std::nullopt, {}, {QStringLiteral("Крыша"), QString(), QStringLiteral("Ёлка")}},
        &error));
    const Printed p = info({file});
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(p.out.contains(QStringLiteral(
        "Градаций яркости:2\nИмена каналов:\n1 Крыша\n2\n3 Ёлка\n4\n5\n6\n7\n8\nМенеджер")))
        << p.out.toStdString();
}

TEST(InfoCommand, MusicThatIsDamagedOrMissingIsToldOnErrorsAndTheProjectStillShows) {
    struct Case {
        const char* what;
        QByteArray sidecar;
        const char* said;
    };
    // The three cases fail at different depths: JSON that breaks off, a file that does not exist,
    // and a file that exists but holds no sound, for which the project itself serves.
    const Case cases[] = {
        {"damaged sidecar", "{\"music\": [", "повреждён"},
        {"missing music", R"({"music": {"file": "gone.ogg", "offsetMs": 0}})",
         "Музыка не найдена: "},
        {"music that is no sound", R"({"music": {"file": "show.prj", "offsetMs": 0}})",
         "Не удалось прочитать музыку"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        QString error;
        const QString file = dir.path(QStringLiteral("show.prj"));
        ASSERT_TRUE(saveProjectFile(file, ProjectData{3, {}, {}}, &error));
        // The sidecar lies beside the project under the same base name, so show.prj is joined by
        // show.lumivor.
        dir.write(QStringLiteral("show.lumivor"), c.sidecar);

        const Printed p = info({file});
        EXPECT_EQ(p.status, 0) << c.what;
        // Ending on the frame total shows that no music line was printed after it.
        EXPECT_TRUE(p.out.endsWith(QStringLiteral("Всего кадров: 0\n"))) << c.what;
        EXPECT_TRUE(p.err.contains(QString::fromUtf8(c.said))) << c.what << p.err.toStdString();
        EXPECT_EQ(p.err.count(u'\n'), 1) << c.what;
    }
}

namespace {

Printed beats(const QStringList& args) {
    return printed(runBeatsCommand, args);
}

// A show whose music starts 250 ms before frame 1, with marks at music 100 (before the show),
// 250 (at its start), 730 and 1640 ms, the first and the last starting a bar.
struct BeatShow : ::testing::Test {
    TempDir dir;
    QString error;
    QString project = dir.path(QStringLiteral("show.prj"));
    QString song;
    void SetUp() override {
        ASSERT_TRUE(saveProjectFile(project, ProjectData{3, {}, {}}, &error));
        song = dir.write(QStringLiteral("song.wav"), encodeWav(QList<int16_t>(8000, 0), 8000));
        ASSERT_TRUE(saveSidecar(
            project, {ProjectMusic{song, -250, {100, 250, 730, 1640}, false, {100, 1640}}, {}},
            &error));
    }
};

} // namespace

TEST_F(BeatShow, InfoTellsTheCountAndTheTempo) {
    const Printed p = info({project});
    // All four marks count, even the one before the show. The gaps are 150, 480 and 910 ms, and
    // the middle one gives 60000 / 480 = 125.0; their mean of about 513 would give 116.9.
    EXPECT_TRUE(p.out.endsWith(QStringLiteral("сдвиг -250 мс\nУдары: 4, темп 125,0 уд/мин\n")))
        << p.out.toStdString();
}

TEST_F(BeatShow, BeatsAreListedInShowTimeWithTheirFrames) {
    Printed p = beats({project});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out, QStringLiteral("0\t1\n480\t5\n1390\t14\n"));
    p = beats({QStringLiteral("--csv"), project});
    EXPECT_EQ(p.out, QStringLiteral("ms,frame,bar\n0,1,0\n480,5,0\n1390,14,1\n"));
    EXPECT_TRUE(p.err.isEmpty());
}

TEST_F(BeatShow, FindingReplacesTheMarksAndSavesThemWithTheProject) {
    // The project names its effect from its own folder, as a show folder that can be moved does.
    ASSERT_TRUE(writeEffectFile(dir.path(QStringLiteral("a.eff")), Effect(3, 20), &error));
    const QString effect = QStringLiteral("a.eff");
    const QByteArray stored = encodeProject(ProjectData{3, {effect}, {effect, effect}});
    dir.write(QStringLiteral("show.prj"), stored);
    // A second of silence has no beats: the old marks go and nothing is listed.
    const Printed p = beats({project, QStringLiteral("--find")});
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    EXPECT_TRUE(p.out.isEmpty());
    const SidecarReading reading = readSidecar(project);
    ASSERT_TRUE(reading.sidecar.music);
    EXPECT_TRUE(reading.sidecar.music->beats.empty());
    EXPECT_EQ(reading.sidecar.music->offsetMs, -250);
    // The sidecar names the project file, which is left as it was, and no half of a save is left.
    EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
    EXPECT_EQ(TempDir::read(project), stored);
    EXPECT_FALSE(QFileInfo::exists(sidecarPathFor(project) + QStringLiteral(".new")));
}

TEST_F(BeatShow, WrongArgumentsAndProjectsWithoutMusicAreRefused) {
    struct Case {
        QStringList args;
        int status;
        const char* said;
    };
    ASSERT_TRUE(
        saveProjectFile(dir.path(QStringLiteral("bare.prj")), ProjectData{3, {}, {}}, &error));
    dir.write(QStringLiteral("broken.prj"), "x");
    const Case cases[] = {
        // Usage errors go to the process's own stderr, and their texts are checked there.
        {{}, 2, ""},
        {{project, QStringLiteral("--fast")}, 2, ""},
        {{project, project}, 2, ""},
        {{project, QStringLiteral("--csv"), QStringLiteral("--csv")}, 2, ""},
        {{song}, 1, "— это файл музыки, а нужен файл проекта"},
        {{dir.path(QStringLiteral("bare.prj"))}, 1, "нет музыки"},
        {{dir.path(QStringLiteral("broken.prj"))}, 1, "broken.prj"},
        {{dir.path(QStringLiteral("none.prj")), QStringLiteral("--find")}, 1, "none.prj"},
    };
    for (const Case& c : cases) {
        const Printed p = beats(c.args);
        EXPECT_EQ(p.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(p.err.contains(QString::fromUtf8(c.said))) << p.err.toStdString();
        EXPECT_TRUE(p.out.isEmpty());
    }
    EXPECT_EQ(runCommandLine({QStringLiteral("beats")}), 2);
}
