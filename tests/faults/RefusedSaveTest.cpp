// Every file the program writes, written through the window command a user gives, onto a disk
// that refuses the write and into a folder that cannot hold files: the user is told, the file
// that was there keeps every byte, and the window keeps the work it could not save.
#include "DiskLimit.h"
#include "EffEditor.h"
#include "Effect.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "SceneTarget.h"
#include "TempDir.h"
#include "TrackFixture.h"
#include "View.h"
#include "frmProshivka.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

class NoScene : public SceneTarget {
public:
    void Rendering(const Frame&) override {}
};

struct Saver {
    const char* what;
    std::function<void()> command; // the window's save command; it asks the prompts for a path
    std::function<QString()> kept; // what the window shows of the work being saved
};

class RefusedSave : public ::testing::Test {
protected:
    RefusedSave() {
        // Each window holds more than the lowered limit lets through.
        editor.NewEffect(3, 100);
        t.addToTrack(t.effect(QStringLiteral("a.eff"), 200), 200);
        ProjectData{3, {}, {QStringLiteral("/a/rather/long/path/to/an/effect/on/the/track.eff")}}
            .applyTo(projectState);
        projectState.ProjectDirty = true;
    }

    std::vector<Saver> savers() {
        return {
            {"effect", [this] { editor.saveEffect(); }, [this] { return editor.windowTitle(); }},
            {"scene", [this] { view.findChild<QAction*>(QStringLiteral("mnuSave"))->trigger(); },
             [this] { return view.windowTitle(); }},
            {"project", [this] { window.SaveProject(); },
             [this] { return projectState.ProjectDirty ? QStringLiteral("changed") : QString(); }},
            {"firmware", [this] { firmware.Command1->click(); }, [] { return QString(); }},
        };
    }
    // Runs one save to `path` and checks that it was refused aloud and left the window as it was.
    void expectRefused(const Saver& s, const QString& path, const std::function<void()>& around) {
        const size_t before = prompts.messages().size();
        const QString kept = s.kept();
        const bool replacing = QFileInfo::exists(path);
        prompts.files = {path};
        prompts.answers = {Prompts::Answer::Yes};
        around();
        // A file in the way is asked about first.
        ASSERT_EQ(prompts.messages().size(), before + (replacing ? 2 : 1)) << s.what;
        if (replacing) {
            EXPECT_EQ(prompts.messages()[before].title, Prompts::ReplaceTitle) << s.what;
        }
        const FakePrompts::Shown shown = prompts.messages().back();
        EXPECT_EQ(shown.title, QStringLiteral("Ошибка")) << s.what;
        EXPECT_TRUE(shown.text.contains(path)) << s.what << ": " << shown.text.toStdString();
        EXPECT_EQ(s.kept(), kept) << s.what;
    }
    QStringList files() const { return QDir(out.path(QString())).entryList(QDir::Files); }

    TrackFixture t;
    TempDir out;
    FakePrompts prompts;
    NoScene scene;
    EffEditor editor{t.state, prompts, [this]() -> SceneTarget& { return scene; }};
    View view{t.state, prompts};
    frmProshivka firmware{t.state, prompts};
    MainModule projectState;
    RecordingPortIo port;
    NoRegistry registry;
    MDIForm1 window{projectState, prompts, port, registry};
};

} // namespace

TEST_F(RefusedSave, FullDiskKeepsTheOldFileByteForByte) {
    for (const Saver& s : savers()) {
        const QByteArray old = QByteArray("the ") + s.what + " that was there";
        const QString path = out.write(QString::fromLatin1(s.what), old);
        expectRefused(s, path, [&] {
            DiskLimit limit(48);
            s.command();
        });
        EXPECT_EQ(TempDir::read(path), old) << s.what;
        // No half-written temporary file is left beside it either.
        EXPECT_EQ(files(), QStringList{QString::fromLatin1(s.what)}) << s.what;
        ASSERT_TRUE(QFile::remove(path));
    }
    // The same saves go through once the disk takes them again: the limit was the only cause.
    for (const Saver& s : savers()) {
        const QString path = out.path(QString::fromLatin1(s.what));
        prompts.files = {path};
        s.command();
        EXPECT_GT(TempDir::read(path).size(), 48) << s.what;
    }
    EXPECT_EQ(prompts.messages().size(), 8u);
}

TEST_F(RefusedSave, FolderThatCannotHoldFilesIsReportedAndTouchesNothing) {
    // The process may run as root, whom no permission bit stops; a regular file standing where
    // the folder should be stops everyone.
    const QString blocker = out.write(QStringLiteral("blocker"), "x");
    for (const Saver& s : savers()) {
        const QString path = blocker + QStringLiteral("/out.") + QString::fromLatin1(s.what);
        expectRefused(s, path, [&] { s.command(); });
    }
    EXPECT_EQ(TempDir::read(blocker), QByteArray("x"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("blocker")});
}

// A project and its sidecar are one unit: whichever of the two the disk refuses, the old pair
// stays as it was, and no temporary file is left beside it.
TEST(RefusedProjectSave, AFullDiskLeavesTheOldPairWhole) {
    const struct {
        const char* name;
        int effects;           // on the new project's lists: the longer its file
        const char* musicName; // the longer the sidecar
    } cases[] = {
        {"the sidecar refused", 1, "a-song-with-a-long-long-long-long-long-long-name.wav"},
        {"the project file refused", 6, "s.wav"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const QString prj = dir.write(QStringLiteral("demo.prj"), encodeProject({3, {}, {}}));
        QString error;
        ASSERT_TRUE(saveSidecar(prj, {ProjectMusic{dir.write("old.wav", "RIFF"), 1}, {}}, &error));
        const QByteArray oldPrj = TempDir::read(prj);
        const QByteArray oldSidecar = TempDir::read(sidecarPathFor(prj));
        const QStringList before = QDir(dir.path({})).entryList(QDir::Files);

        MainModule state;
        ProjectDocument project(state);
        QString notice;
        ASSERT_TRUE(project.open(prj, &error, &notice)) << error.toStdString();
        const QString effect = dir.write("e.eff", encodeEffect(Effect(3, 5)));
        for (int i = 0; i < c.effects; ++i) {
            ASSERT_FALSE(project.addToManager(effect));
        }
        project.setMusic(ProjectMusic{dir.write(c.musicName, "RIFF"), 2});
        {
            DiskLimit limit(80);
            EXPECT_FALSE(project.save(prj, &error)) << c.name;
        }
        EXPECT_TRUE(error.contains(QStringLiteral("на диске нет места"))) << error.toStdString();
        EXPECT_EQ(TempDir::read(prj), oldPrj) << c.name;
        EXPECT_EQ(TempDir::read(sidecarPathFor(prj)), oldSidecar) << c.name;
        EXPECT_TRUE(project.isModified()) << c.name;
        QStringList after = QDir(dir.path({})).entryList(QDir::Files);
        after.removeAll(QStringLiteral("e.eff"));
        after.removeAll(QString::fromLatin1(c.musicName));
        EXPECT_EQ(after, before) << c.name;
        // The same save goes through once the disk takes it.
        ASSERT_TRUE(project.save(prj, &error)) << error.toStdString();
        EXPECT_EQ(readSidecar(prj).sidecar.music->offsetMs, 2);
    }
}
