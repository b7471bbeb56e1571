#include "MainModule.h"
#include "ProjectCopy.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "TempDir.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
const QString Roof = QStringLiteral("Крыша");
const QString Tree = QStringLiteral("Ёлка");
} // namespace

TEST(ProjectChannelNames, EachChangeOfTheListIsOneStepThatUndoes) {
    MainModule state;
    ProjectDocument project(state);
    QSignalSpy changed(&project, &ProjectDocument::channelNamesChanged);

    EXPECT_TRUE(project.setChannelNames({QStringLiteral("  Крыша "), QString(), Tree, QString()}));
    EXPECT_EQ(state.ChannelNames, (QStringList{Roof, QString(), Tree}));
    EXPECT_TRUE(project.isModified());
    // The same list tidied, a name too long and too many names change nothing.
    EXPECT_FALSE(project.setChannelNames({Roof, QString(), Tree}));
    EXPECT_FALSE(project.setChannelNames({QString(25, u'ж')}));
    EXPECT_FALSE(project.setChannelNames(QStringList(17, Roof)));
    EXPECT_TRUE(project.setChannelNames({Roof}));
    EXPECT_EQ(project.stepCount(), 2);
    EXPECT_EQ(project.stepText(1), QStringLiteral("Имена каналов"));

    project.undo();
    EXPECT_EQ(state.ChannelNames, (QStringList{Roof, QString(), Tree}));
    project.undo();
    EXPECT_TRUE(state.ChannelNames.isEmpty());
    EXPECT_FALSE(project.isModified());
    project.redo();
    EXPECT_EQ(project.channelNames(), (QStringList{Roof, QString(), Tree}));
    EXPECT_EQ(changed.size(), 5);
}

TEST(ProjectChannelNames, TheNamesTravelWithTheProjectItsCopiesAndSaveAs) {
    TempDir dir;
    QDir(dir.path({})).mkpath(QStringLiteral("other"));
    const QString prj = dir.write(QStringLiteral("show.prj"), encodeProject({3, {}, {}}));
    const QString song = dir.write(QStringLiteral("song.wav"), "RIFF");
    QString error;
    ASSERT_TRUE(saveSidecar(prj, {ProjectMusic{song, 120}, {}, {Roof, Tree}}, &error));

    MainModule state;
    ProjectDocument project(state);
    QString notice;
    ASSERT_TRUE(project.open(prj, &error, &notice)) << error.toStdString();
    EXPECT_EQ(state.ChannelNames, (QStringList{Roof, Tree}));
    ASSERT_TRUE(project.setChannelNames({Roof, Tree, QStringLiteral("Окно")}));

    // «Сохранить как» into another folder: the names and the music go along.
    const QString elsewhere = dir.path(QStringLiteral("other/copy.prj"));
    ASSERT_TRUE(project.save(elsewhere, &error)) << error.toStdString();
    const SidecarReading saved = readSidecar(elsewhere);
    EXPECT_EQ(saved.sidecar.channels, (QStringList{Roof, Tree, QStringLiteral("Окно")}));
    EXPECT_EQ(saved.sidecar.music->offsetMs, 120);

    const ProjectCopy copy = project.copy();
    project.newProject(3);
    EXPECT_TRUE(state.ChannelNames.isEmpty());
    project.restore(copy, elsewhere);
    EXPECT_EQ(state.ChannelNames, (QStringList{Roof, Tree, QStringLiteral("Окно")}));

    // Names taken away in full leave the sidecar with the music alone.
    ASSERT_TRUE(project.setChannelNames({}));
    ASSERT_TRUE(project.save(prj, &error));
    EXPECT_TRUE(readSidecar(prj).sidecar.channels.isEmpty());
    EXPECT_TRUE(readSidecar(prj).sidecar.music);
}
