#include "BeatCache.h"
#include "MainModule.h"
#include "MusicDocument.h"
#include "ProjectCopy.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "SyntheticMusic.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

TEST(ProjectMusic, AttachingRemovingAndOffsetsAreStepsThatMarkTheProjectChanged) {
    TempDir dir;
    const QString song =
        dir.write(QStringLiteral("song.wav"), encodeWav(QList<int16_t>(4000, 3000), 8000));
    MainModule state;
    ProjectDocument undo(state);
    undo.wantWaveforms();
    const MusicDocument& music = undo.music();
    QSignalSpy changed(&music, &MusicDocument::musicChanged);
    QSignalSpy ready(&music, &MusicDocument::waveformReady);

    undo.setMusic(ProjectMusic{song, 0});
    EXPECT_TRUE(undo.isModified());
    undo.setMusic(ProjectMusic{song, 0}); // no change, no step
    undo.setMusic(ProjectMusic{song, 300});
    undo.setMusic(std::nullopt);
    EXPECT_EQ(undo.stepCount(), 3);
    EXPECT_EQ(undo.stepText(1), QStringLiteral("Сдвиг музыки"));
    EXPECT_FALSE(music.music());

    undo.undo();
    EXPECT_EQ(music.music(), (ProjectMusic{song, 300}));
    undo.undo();
    undo.undo();
    EXPECT_FALSE(music.music());
    EXPECT_FALSE(undo.isModified());
    EXPECT_EQ(changed.size(), 6);

    undo.redo();
    if (ready.isEmpty()) {
        ASSERT_TRUE(ready.wait(10000));
    }
    ASSERT_NE(music.waveform(), nullptr);
    EXPECT_EQ(music.waveform()->durationMs, 500);
}

TEST(ProjectMusic, AProjectsOwnMusicComesWithItAndIsNoStep) {
    TempDir dir;
    MainModule state;
    ProjectDocument undo(state);
    const MusicDocument& music = undo.music();
    ProjectSidecar sidecar;
    sidecar.music = ProjectMusic{QStringLiteral("/nowhere/a.ogg"), 10};
    sidecar.otherKeys.insert(QStringLiteral("later"), 1);
    const QString prj =
        dir.write(QStringLiteral("show.prj"), encodeProject(ProjectData{3, {}, {}}));
    QString error;
    ASSERT_TRUE(saveSidecar(prj, sidecar, &error));
    QString notice;
    ASSERT_TRUE(undo.open(prj, &error, &notice));
    EXPECT_EQ(music.sidecar(), sidecar);
    EXPECT_EQ(undo.stepCount(), 0);
    undo.setMusic(std::nullopt);
    // Removing the music keeps what else the sidecar holds.
    EXPECT_EQ(music.sidecar().otherKeys, sidecar.otherKeys);
}

namespace {
QByteArray clickSong(double bpm, double lengthMs) {
    const std::vector<float> samples = synthetic::render(synthetic::beatTimes(300, bpm, lengthMs),
                                                         lengthMs, synthetic::Sound::Clicks);
    QList<int16_t> pcm;
    for (const float sample : samples) {
        pcm.append(int16_t(std::clamp(sample, -1.0f, 1.0f) * 32767));
    }
    return encodeWav(pcm, synthetic::Rate);
}

// The project `project` opened with `music` in its sidecar, as the windows open one.
void openWith(ProjectDocument& project, TempDir& dir, const ProjectMusic& music) {
    const QString prj =
        dir.write(QStringLiteral("show.prj"), encodeProject(ProjectData{3, {}, {}}));
    QString error;
    QString notice;
    ASSERT_TRUE(saveSidecar(prj, {music, {}}, &error)) << error.toStdString();
    ASSERT_TRUE(project.open(prj, &error, &notice)) << error.toStdString();
}

void waitForAnalysis(const MusicDocument& music) {
    QSignalSpy ready(&music, &MusicDocument::waveformReady);
    if (!music.waveform()) {
        ASSERT_TRUE(ready.wait(20000));
    }
}
} // namespace

// Music without marks gets the beats the analysis finds, with no step and no change to the
// project; they are kept for the file, so the next opening does not analyse it again, and a
// project's own marks are never replaced.
TEST(ProjectMusic, FoundBeatsJoinMusicWithoutMarksAndAreKeptForTheFile) {
    TempDir dir;
    const QString song = dir.write(QStringLiteral("song.wav"), clickSong(120, 12000));
    MainModule state;
    {
        ProjectDocument undo(state);
        undo.wantWaveforms();
        const MusicDocument& music = undo.music();
        openWith(undo, dir, ProjectMusic{song, -200});
        waitForAnalysis(music);
        EXPECT_EQ(undo.stepCount(), 0);
        EXPECT_FALSE(undo.isModified());
        ASSERT_GE(music.beats().size(), 20u);
        EXPECT_EQ(music.sidecar().music->beats, music.beats());
        EXPECT_NEAR(music.beats()[5] - music.beats()[4], 500, 15);
    }
    ASSERT_TRUE(cachedBeats(song));
    QString error;
    ASSERT_TRUE(storeBeats(song, {{100, 200}, {}}, &error)) << error.toStdString();
    ProjectDocument again(state);
    again.wantWaveforms();
    openWith(again, dir, ProjectMusic{song, 0});
    waitForAnalysis(again.music());
    EXPECT_EQ(again.music().beats(), (std::vector<int>{100, 200}));

    ProjectDocument own(state);
    own.wantWaveforms();
    openWith(own, dir, ProjectMusic{song, 0, {7, 9}});
    waitForAnalysis(own.music());
    EXPECT_EQ(own.music().beats(), (std::vector<int>{7, 9}));
}

// Music that has marks of its own is drawn without looking for its beats; «Найти удары» looks
// for them then, and the marks found replace the project's as one step.
TEST(ProjectMusic, MusicWithItsOwnMarksIsNotAnalysedUntilTheBeatsAreAskedFor) {
    TempDir dir;
    // A length of its own: the beat cache knows a file by its size and time, and no other test's
    // entry may stand for this one.
    const QString song = dir.write(QStringLiteral("song.wav"), clickSong(120, 11000));
    MainModule state;
    ProjectDocument undo(state);
    undo.wantWaveforms();
    const MusicDocument& music = undo.music();
    openWith(undo, dir, ProjectMusic{song, 0, {500, 1000}});
    waitForAnalysis(music);
    EXPECT_FALSE(cachedBeats(song)) << "the beats were looked for";
    EXPECT_EQ(music.beats(), (std::vector<int>{500, 1000}));

    undo.findBeats();
    QSignalSpy found(&undo, &ProjectDocument::stepsChanged);
    ASSERT_TRUE(found.wait(20000));
    EXPECT_EQ(undo.undoText(), QStringLiteral("Найти удары"));
    EXPECT_GE(music.beats().size(), 15u);
    EXPECT_TRUE(cachedBeats(song));
}

// Each edit of the marks is one named step; undoing it gives back the sidecar's very bytes, and
// redoing it the edited ones.
TEST(ProjectMusic, BeatEditsAreStepsThatGiveTheSidecarsBytesBackAndForth) {
    TempDir dir;
    const QString song = dir.write(QStringLiteral("song.wav"), clickSong(120, 12000));
    MainModule state;
    ProjectDocument undo(state);
    const MusicDocument& music = undo.music();
    openWith(undo, dir, ProjectMusic{song, 100, {500, 1000, 1500}});
    const auto bytes = [&] { return encodeSidecar(music.sidecar(), dir.path({})); };
    struct Case {
        const char* step;
        std::function<bool()> edit;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"Удар", [&] { return undo.tapBeat(1234); }, {500, 1000, 1230, 1500}},
        {"Удалить удар", [&] { return undo.removeBeat(1000); }, {500, 1500}},
        {"Сдвинуть удар", [&] { return undo.moveBeat(1500, 1720); }, {500, 1000, 1720}},
        {"Очистить удары", [&] { return undo.clearBeats(); }, {}},
    };
    for (const Case& c : cases) {
        const QByteArray before = bytes();
        ASSERT_TRUE(c.edit()) << c.step;
        EXPECT_EQ(undo.stepText(undo.currentStep() - 1), QString::fromUtf8(c.step));
        EXPECT_EQ(music.beats(), c.after) << c.step;
        const QByteArray edited = bytes();
        undo.undo();
        EXPECT_EQ(bytes(), before) << c.step;
        undo.redo();
        EXPECT_EQ(bytes(), edited) << c.step;
        undo.undo();
    }
    // A mark that starts a bar takes the bar along when it is moved; taken away, the bar goes
    // with it, and comes back with the mark.
    ProjectMusic barred = *music.music();
    barred.bars = {500, 1500};
    undo.setMusic(barred);
    ASSERT_EQ(music.bars(), (std::vector<int>{500, 1500}));
    ASSERT_TRUE(undo.moveBeat(1500, 1720));
    EXPECT_EQ(music.bars(), (std::vector<int>{500, 1720}));
    undo.undo();
    ASSERT_TRUE(undo.removeBeat(500));
    EXPECT_EQ(music.bars(), (std::vector<int>{1500}));
    undo.undo();
    EXPECT_EQ(music.bars(), (std::vector<int>{500, 1500}));
    ASSERT_TRUE(undo.clearBeats());
    EXPECT_TRUE(music.bars().empty());
    undo.undo();
    EXPECT_EQ(music.bars(), (std::vector<int>{500, 1500}));

    // Edits with nothing to do make no step.
    const int steps = undo.stepCount();
    EXPECT_FALSE(undo.tapBeat(1003)); // 1000 to 10 ms, there already
    EXPECT_FALSE(undo.removeBeat(999));
    EXPECT_FALSE(undo.moveBeat(500, 1000));
    EXPECT_FALSE(undo.moveBeat(700, 800));
    EXPECT_EQ(undo.stepCount(), steps);

    // Finding replaces the marks with the analysis's, once it is done.
    undo.findBeats();
    QSignalSpy changed(&music, &MusicDocument::beatsChanged);
    if (undo.stepText(undo.currentStep() - 1) != QStringLiteral("Найти удары")) {
        ASSERT_TRUE(changed.wait(20000));
    }
    EXPECT_EQ(undo.stepText(undo.currentStep() - 1), QStringLiteral("Найти удары"));
    EXPECT_GE(music.beats().size(), 20u);
    undo.undo();
    EXPECT_EQ(music.beats(), (std::vector<int>{500, 1000, 1500}));

    // Cleared marks stay cleared when the offset changes: the analysis's come only with new music.
    ASSERT_TRUE(undo.clearBeats());
    ProjectMusic moved = *music.music();
    moved.offsetMs = -300;
    undo.setMusic(moved);
    EXPECT_TRUE(music.beats().empty());
}

TEST(ProjectMusic, ASaveTakesAwayOnlyTheSidecarTheProjectItselfReadOrWrote) {
    TempDir dir;
    const QString prj = dir.write(QStringLiteral("demo.prj"), encodeProject({3, {}, {}}));
    const QString song = dir.write(QStringLiteral("song.wav"), "RIFF");
    const ProjectSidecar onDisk{ProjectMusic{song, 250}, {}};
    QString error;
    const struct {
        const char* name;
        std::function<void(ProjectDocument&)> load;
        bool taken;
    } cases[] = {
        {"restored from a copy of the project file alone",
         [&prj](ProjectDocument& p) {
             p.restore(ProjectCopy{{3, {}, {}}, {}}, prj);
         },
         false},
        {"a new project saved over it", [](ProjectDocument& p) { p.newProject(3); }, false},
        {"opened and its music removed",
         [&prj](ProjectDocument& p) {
             QString why;
             QString notice;
             ASSERT_TRUE(p.open(prj, &why, &notice)) << why.toStdString();
             p.setMusic(std::nullopt);
         },
         true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(saveSidecar(prj, onDisk, &error));
        const QByteArray before = TempDir::read(sidecarPathFor(prj));
        MainModule state;
        ProjectDocument project(state);
        c.load(project);
        ASSERT_TRUE(project.save(prj, &error)) << c.name << error.toStdString();
        EXPECT_EQ(QFileInfo::exists(sidecarPathFor(prj)), !c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(TempDir::read(sidecarPathFor(prj)), before) << c.name;
        }
    }
}
