#include "MainModule.h"
#include "MusicDocument.h"
#include "ProjectCopy.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "ProjectSidecar.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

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
