#include "ProjectSidecar.h"
#include "MainModule.h"
#include "ProjectCopy.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "TempDir.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A project folder with a show, its music inside and a second folder outside it.
struct SidecarFixture : ::testing::Test {
    TempDir dir;
    QString folder;
    QString project;
    // Reused by the calls within a test, so a check that it is filled means something only if it
    // was empty before the call.
    QString error;

    // Creates the folders first, so that the tests can place files in them, then writes a type 3
    // project with no effects.
    void SetUp() override {
        QDir(dir.path({})).mkpath(QStringLiteral("show/audio"));
        QDir(dir.path({})).mkpath(QStringLiteral("elsewhere"));
        folder = dir.path(QStringLiteral("show"));
        project = dir.write(QStringLiteral("show/SHOW.prj"), encodeProject({3, {}, {}}));
    }
    // Returns the full path of the new file. No test here plays the music, so the same few bytes
    // serve for any extension.
    QString file(const QString& name, const QByteArray& bytes = "RIFF") const {
        return dir.write(name, bytes);
    }
    // Parses the sidecar straight from the disk, bypassing readSidecar, so the stored form is
    // checked apart from the reader. A missing or malformed file gives an empty object.
    QJsonObject stored() const {
        return QJsonDocument::fromJson(TempDir::read(sidecarPathFor(project))).object();
    }
};

} // namespace

// Saves and reads back a negative offset, a beat list starting at 0 and a key the program has no
// meaning for. The unknown key must survive, or saving would drop what it does not understand.
TEST_F(SidecarFixture, MusicAndUnknownKeysComeBackAsSaved) {
    ProjectSidecar sidecar;
    sidecar.music = ProjectMusic{file(QStringLiteral("show/audio/песня.ogg")), -250, {0, 480, 960}};
    sidecar.otherKeys.insert(QStringLiteral("later"), QJsonObject{{QStringLiteral("x"), 1}});
    ASSERT_TRUE(saveSidecar(project, sidecar, &error)) << error.toStdString();

    EXPECT_EQ(sidecarPathFor(project), dir.path(QStringLiteral("show/SHOW.lumivor")));
    const QJsonObject music = stored().value(QStringLiteral("music")).toObject();
    // Music below the project folder is stored relative to it, so the folder can be moved as a
    // whole.
    EXPECT_EQ(music.value(QStringLiteral("file")).toString(), QStringLiteral("audio/песня.ogg"));
    EXPECT_EQ(music.value(QStringLiteral("offsetMs")).toInt(), -250);
    EXPECT_EQ(music.value(QStringLiteral("beats")).toArray(), (QJsonArray{0, 480, 960}));

    const SidecarReading reading = readSidecar(project);
    EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
    // Equality covers the music path too, so the relative name must have been turned back into the
    // full one.
    EXPECT_EQ(reading.sidecar, sidecar);
}

// The bars are kept as the indices of the marks that start them, and only of marks there are; a
// list that is not rising indices of the marks is damage.
TEST_F(SidecarFixture, BarsAreTheIndicesOfTheMarksThatStartThem) {
    const QString song = file(QStringLiteral("show/a.wav"));
    ASSERT_TRUE(saveSidecar(
        project, {ProjectMusic{song, 0, {100, 200, 300, 400}, false, {100, 300, 350}}, {}},
        &error));
    EXPECT_EQ(
        stored().value(QStringLiteral("music")).toObject().value(QStringLiteral("bars")).toArray(),
        (QJsonArray{0, 2}));
    const SidecarReading reading = readSidecar(project);
    ASSERT_TRUE(reading.sidecar.music) << reading.problem.toStdString();
    EXPECT_EQ(reading.sidecar.music->bars, (std::vector<int>{100, 300}));
    for (const char* bars : {"[4]", "[2, 1]", "[-1]", "[0.5]", "{}"}) {
        dir.write(
            QStringLiteral("show/SHOW.lumivor"),
            QByteArray(R"({"music": {"file": "a.wav", "beats": [100, 200, 300, 400], "bars": )") +
                bars + "}}");
        const SidecarReading damaged = readSidecar(project);
        EXPECT_TRUE(damaged.problem.contains(QStringLiteral("такты музыки")))
            << bars << damaged.problem.toStdString();
    }
}

// Marks the user took all away are kept as an empty list, and only music without any list is
// left to the analysis.
TEST_F(SidecarFixture, ClearedMarksAreAnEmptyListAndMissingOnesAwaitTheAnalysis) {
    const QString song = file(QStringLiteral("show/a.wav"));
    ProjectMusic cleared{song, 0};
    cleared.beatsCleared = true;
    const struct {
        const char* what;
        ProjectMusic music;
        bool listed;
        bool awaits;
    } cases[] = {
        {"cleared", cleared, true, false},
        {"never marked", ProjectMusic{song, 0}, false, true},
        {"marked", ProjectMusic{song, 0, {10, 20}}, true, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(saveSidecar(project, {c.music, {}}, &error)) << error.toStdString();
        const QJsonObject music = stored().value(QStringLiteral("music")).toObject();
        EXPECT_EQ(music.contains(QStringLiteral("beats")), c.listed) << c.what;
        const SidecarReading reading = readSidecar(project);
        ASSERT_TRUE(reading.sidecar.music) << c.what;
        EXPECT_EQ(*reading.sidecar.music, c.music) << c.what;
        EXPECT_EQ(reading.sidecar.music->awaitsBeats(), c.awaits) << c.what;
    }
}

TEST_F(SidecarFixture, MusicOutsideTheProjectFolderIsStoredInFull) {
    const QString outside = file(QStringLiteral("elsewhere/song.wav"));
    ASSERT_TRUE(saveSidecar(project, {ProjectMusic{outside, 0}, {}}, &error));
    EXPECT_EQ(stored().value(QStringLiteral("music"))[QStringLiteral("file")].toString(), outside);
    EXPECT_EQ(readSidecar(project).sidecar.music->file, outside);
}

// The stored folder does not exist, but a file of the same name lies next to the project. The
// reader takes that one, keeps the offset of 40 and reports no problem.
TEST_F(SidecarFixture, MovedMusicIsFoundBesideTheProject) {
    const QString beside = file(QStringLiteral("show/song.wav"));
    dir.write(QStringLiteral("show/SHOW.lumivor"),
              R"({"music": {"file": "/no/such/folder/song.wav", "offsetMs": 40}})");
    const SidecarReading reading = readSidecar(project);
    EXPECT_TRUE(reading.problem.isEmpty());
    EXPECT_EQ(reading.sidecar.music, (ProjectMusic{beside, 40}));
}

// A relative name is resolved against the project's folder even when nothing is there. The path
// stays in the result beside the warning, so a later save does not lose the reference.
TEST_F(SidecarFixture, MissingMusicIsReportedAndKept) {
    dir.write(QStringLiteral("show/SHOW.lumivor"), R"({"music": {"file": "gone.mp3"}})");
    const SidecarReading reading = readSidecar(project);
    EXPECT_TRUE(reading.musicMissing);
    EXPECT_EQ(reading.problem,
              QStringLiteral("Музыка не найдена: ") +
                  QDir::toNativeSeparators(dir.path(QStringLiteral("show/gone.mp3"))) +
                  QStringLiteral(". Проект открыт без музыки."));
    ASSERT_TRUE(reading.sidecar.music);
    EXPECT_EQ(reading.sidecar.music->file, dir.path(QStringLiteral("show/gone.mp3")));
}

// An absent sidecar is a normal state and not a problem, and an empty one is never written out as
// a file.
TEST_F(SidecarFixture, AbsentSidecarMeansNoMusicAndSavingNothingWritesNothing) {
    const SidecarReading reading = readSidecar(project);
    EXPECT_TRUE(reading.sidecar.isEmpty());
    EXPECT_TRUE(reading.problem.isEmpty());
    ASSERT_TRUE(saveSidecar(project, {}, &error));
    EXPECT_FALSE(QFileInfo::exists(sidecarPathFor(project)));

    // Removing the music later leaves no sidecar behind either.
    const ProjectSidecar written{ProjectMusic{file("show/a.wav"), 0}, {}};
    ASSERT_TRUE(saveSidecar(project, written, &error));
    // The fourth argument is the sidecar as last saved. Saving an empty one now has to delete the
    // file.
    ASSERT_TRUE(saveSidecar(project, {}, &error, &written));
    EXPECT_FALSE(QFileInfo::exists(sidecarPathFor(project)));
}

// Each damaged text must give an empty sidecar and a message naming both the reason and the file.
// Nothing is salvaged: a bad offset or beat list also discards a music name that is itself
// readable.
TEST_F(SidecarFixture, DamagedSidecarIsReportedAndKeptAsABackupWhenSavedOver) {
    struct Case {
        const char* bytes;
        const char* reason;
    };
    // Offsets must be whole JSON numbers within range: 1.5, the string "10" and 1e12 are all
    // refused. Beats must be an array of whole numbers, none negative and none smaller than the
    // one before, so [100, 50] fails on its order alone.
    const Case cases[] = {
        {"{\"music\": ", "повреждён"},
        {"[1, 2]", "объект"},
        {R"({"music": {"offsetMs": 3}})", "имени файла"},
        {R"({"music": "song.wav"})", "имени файла"},
        {R"({"music": {"file": "a.wav", "offsetMs": 1.5}})", "сдвиг"},
        {R"({"music": {"file": "a.wav", "offsetMs": "10"}})", "сдвиг"},
        {R"({"music": {"file": "a.wav", "offsetMs": 1e12}})", "сдвиг"},
        {R"({"music": {"file": "a.wav", "beats": 5}})", "удары"},
        {R"({"music": {"file": "a.wav", "beats": [100, 50]}})", "удары"},
        {R"({"music": {"file": "a.wav", "beats": [10, 20.5]}})", "удары"},
        {R"({"music": {"file": "a.wav", "beats": [-10, 20]}})", "удары"},
        {R"({"music": {"file": "a.wav", "beats": [10, "20"]}})", "удары"},
    };
    for (const Case& c : cases) {
        dir.write(QStringLiteral("show/SHOW.lumivor"), c.bytes);
        const SidecarReading reading = readSidecar(project);
        EXPECT_TRUE(reading.sidecar.isEmpty()) << c.bytes;
        EXPECT_TRUE(reading.problem.contains(QString::fromUtf8(c.reason))) << c.bytes;
        EXPECT_TRUE(reading.problem.contains(sidecarPathFor(project))) << c.bytes;
    }
    ASSERT_TRUE(saveSidecar(project, {ProjectMusic{file("show/a.wav"), 0}, {}}, &error));
    // The loop wrote every case to the same path, so the bytes on disk before the save, and now in
    // the backup, are those of the last case.
    EXPECT_EQ(TempDir::read(sidecarPathFor(project) + ".bak"), cases[std::size(cases) - 1].bytes);
    EXPECT_TRUE(readSidecar(project).problem.isEmpty());
}

// Attaching music must not alter a byte of the project file, whose format has no place for it.
// Comparing with a fresh encoding and a reread also rules out that both snapshots are equally
// wrong.
TEST_F(SidecarFixture, ProjectFileBytesStayTheSameWithMusicAttached) {
    const ProjectData data{1, {dir.path("show/a.eff")}, {dir.path("show/a.eff")}};
    ASSERT_TRUE(saveProjectFile(project, data, &error));
    const QByteArray before = TempDir::read(project);
    ASSERT_TRUE(saveSidecar(project, {ProjectMusic{file("show/a.wav"), 100}, {}}, &error));
    EXPECT_EQ(TempDir::read(project), before);
    EXPECT_EQ(before, encodeProject(data));
    const std::optional<ProjectData> reread = readProjectFile(project, &error);
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread, data);
}

// Each sidecar names the project file it was saved with, so the next open tells which of the
// sidecars a killed save left belongs to the project file on disk.
TEST_F(SidecarFixture, TheSidecarTakenIsTheOneSavedWithTheProjectFileOnDisk) {
    const QByteArray p0 = TempDir::read(project);
    const QByteArray p1 = encodeProject({3, {dir.path("show/x.eff")}, {}});
    const ProjectSidecar s0{ProjectMusic{file("show/a.wav"), 0}, {}};
    const ProjectSidecar s1{ProjectMusic{file("show/b.wav"), 0}, {}};
    // The sidecar as a save of `sidecar` with the project file `bytes` writes it, over an empty
    // one (which a project without additions takes away).
    const auto savedWith = [&](const QByteArray& bytes, const ProjectSidecar& sidecar) {
        dir.write(QStringLiteral("show/SHOW.lumivor"), "{}");
        std::vector<FileChange> changes{{project, bytes}};
        EXPECT_TRUE(sidecarChanges(project, sidecar, nullptr, &changes, &error));
        QFile::remove(sidecarPathFor(project));
        return changes.front().path == project ? QByteArray() : *changes.front().bytes;
    };
    const QString saved = sidecarPathFor(project);
    const QString pending = saved + QStringLiteral(".new");
    const QByteArray earlier = R"({"music": {"file": "a.wav"}})";
    const struct {
        const char* what;
        QByteArray onDisk;
        std::optional<QByteArray> sidecar;
        std::optional<QByteArray> pendingOne;
        const char* music; // none: no music
        bool fromPending;
    } cases[] = {
        {"killed before the project file went in place", p0, savedWith(p0, s0), savedWith(p1, s1),
         "a.wav", false},
        {"killed after it", p1, savedWith(p0, s0), savedWith(p1, s1), "b.wav", true},
        {"over a sidecar of an earlier version", p1, earlier, savedWith(p1, s1), "b.wav", true},
        {"over a damaged sidecar", p1, "{", savedWith(p1, s1), "b.wav", true},
        {"music taken away", p1, savedWith(p0, s0), savedWith(p1, {}), nullptr, true},
        {"its sidecar taken away already", p1, std::nullopt, savedWith(p1, {}), nullptr, true},
        {"killed before the project file went in place, over none", p0, std::nullopt,
         savedWith(p1, s1), nullptr, false},
        {"the project file changed by another program", p1, savedWith(p0, s0), std::nullopt,
         "a.wav", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(saved);
        QFile::remove(pending);
        dir.write(QStringLiteral("show/SHOW.prj"), c.onDisk);
        if (c.sidecar) {
            dir.write(QStringLiteral("show/SHOW.lumivor"), *c.sidecar);
        }
        if (c.pendingOne) {
            dir.write(QStringLiteral("show/SHOW.lumivor.new"), *c.pendingOne);
        }
        const SidecarReading reading = readSidecar(project);
        EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
        EXPECT_TRUE(reading.sidecar.otherKeys.isEmpty());
        EXPECT_EQ(reading.sidecar.music ? fileNameOf(reading.sidecar.music->file) : QString(),
                  QString::fromLatin1(c.music));
        if (c.fromPending) {
            // The open finishes what the save began.
            EXPECT_FALSE(QFileInfo::exists(pending));
            EXPECT_EQ(TempDir::read(saved), *c.pendingOne);
        }
    }
}

TEST_F(SidecarFixture, AFailedSaveIsReported) {
    // A project "inside" a regular file: no sidecar can be written there.
    const QString blocked = dir.path(QStringLiteral("show/SHOW.prj/inner.prj"));
    EXPECT_FALSE(saveSidecar(blocked, {ProjectMusic{file("show/a.wav"), 0}, {}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Sends a project and its sidecar through one block of bytes and back. Projects are compared by
// their encoded form, the sidecar by equality.
TEST_F(SidecarFixture, AProjectsCopyHoldsItsSidecarWholeAndOldCopiesStillRead) {
    ProjectSidecar sidecar;
    sidecar.music = ProjectMusic{file(QStringLiteral("show/audio/песня.ogg")), 40};
    sidecar.otherKeys.insert(QStringLiteral("later"), QJsonObject{{QStringLiteral("x"), 1}});
    const ProjectData data{3, {QStringLiteral("/fx/дождь.eff")}, {QStringLiteral("/fx/дождь.eff")}};
    const std::optional<ProjectCopy> back =
        decodeProjectCopy(encodeProjectCopy({data, sidecar}), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(encodeProject(back->project), encodeProject(data));
    EXPECT_EQ(back->sidecar, sidecar);

    // A copy of the project file alone, as an earlier version took it.
    const std::optional<ProjectCopy> old = decodeProjectCopy(encodeProject(data), &error);
    ASSERT_TRUE(old) << error.toStdString();
    EXPECT_EQ(encodeProject(old->project), encodeProject(data));
    EXPECT_TRUE(old->sidecar.isEmpty());

    // Covers a missing project, one of the wrong type, an empty one, a bad sidecar beside a
    // project, and plain project text that promises 9 entries and then ends.
    const char* damaged[] = {
        "{}",
        "{\"project\": 5}",
        "{\"project\": \"\"}",
        "{\"project\": \"IDMgDQogMCANCiAwIA0K\", \"sidecar\": {\"music\": 3}}",
        " 3 \r\n 9 \r\n",
    };
    for (const char* bytes : damaged) {
        // Without clearing, the message left by one case would satisfy the check of the next.
        error.clear();
        EXPECT_FALSE(decodeProjectCopy(bytes, &error)) << bytes;
        EXPECT_FALSE(error.isEmpty()) << bytes;
    }
}

TEST_F(SidecarFixture, ChannelNamesComeBackAsSavedBesideTheMusicAndInARecoveryCopy) {
    ProjectSidecar sidecar;
    sidecar.music = ProjectMusic{file(QStringLiteral("show/audio/a.wav")), 0};
    sidecar.channels = {QStringLiteral("Крыша"), QString(), QStringLiteral("Окно, слева")};
    ASSERT_TRUE(saveSidecar(project, sidecar, &error)) << error.toStdString();
    EXPECT_EQ(stored().value(QStringLiteral("channels")).toArray(),
              (QJsonArray{QStringLiteral("Крыша"), QString(), QStringLiteral("Окно, слева")}));
    EXPECT_TRUE(stored().contains(QStringLiteral("music")));
    EXPECT_EQ(readSidecar(project).sidecar, sidecar);

    const std::optional<ProjectCopy> copy =
        decodeProjectCopy(encodeProjectCopy({ProjectData{3, {}, {}}, sidecar}), &error);
    ASSERT_TRUE(copy) << error.toStdString();
    EXPECT_EQ(copy->sidecar.channels, sidecar.channels);

    // Names alone are an addition too: the sidecar is written for them, and taken away with them.
    ASSERT_TRUE(saveSidecar(project, {std::nullopt, {}, {QStringLiteral("Ёлка")}}, &error));
    EXPECT_FALSE(stored().contains(QStringLiteral("music")));
    const ProjectSidecar namesOnly{std::nullopt, {}, {QStringLiteral("Ёлка")}};
    ASSERT_TRUE(saveSidecar(project, {}, &error, &namesOnly));
    EXPECT_FALSE(QFile::exists(sidecarPathFor(project)));
}

TEST_F(SidecarFixture, ChannelNamesOfTheWrongShapeAreADamagedSidecar) {
    const QString longName = QString(25, u'ж');
    const struct {
        const char* what;
        QByteArray json;
    } cases[] = {
        {"not a list", R"({"channels": "Крыша"})"},
        {"a number among them", R"({"channels": ["Крыша", 7]})"},
        {"seventeen", R"({"channels": [)" + QByteArray("\"a\",").repeated(16) + R"("a"]})"},
        {"a name of 25 letters", R"({"channels": [")" + longName.toUtf8() + R"("]})"},
    };
    for (const auto& c : cases) {
        dir.write(QStringLiteral("show/SHOW.lumivor"), c.json);
        const SidecarReading reading = readSidecar(project);
        EXPECT_TRUE(reading.problem.contains(
            QStringLiteral("Файл дополнений проекта повреждён: имена каналов")))
            << c.what << ": " << reading.problem.toStdString();
        EXPECT_TRUE(reading.sidecar.channels.isEmpty()) << c.what;
    }
    // Blanks round a name and empty names at the end are not kept.
    dir.write(QStringLiteral("show/SHOW.lumivor"), R"({"channels": [" Крыша ", "", ""]})");
    EXPECT_EQ(readSidecar(project).sidecar.channels, QStringList{QStringLiteral("Крыша")});
}
