// A run killed in the middle of editing, and the start after it.
#include "Autosave.h"
#include "DialogMemory.h"
#include "EffEditor.h"
#include "Effect.h"
#include "EffectDocument.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "RecordingPortIo.h"
#include "Recovery.h"
#include "RecoveryCopy.h"
#include "RecoveryOffer.h"
#include "Registry.h"
#include "Scene.h"
#include "SceneDocument.h"
#include "TempDir.h"
#include "View.h"
#include "frmRecovery.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Drives a separate recovery_child process that edits an effect and a scene, ends it by SIGKILL or
// a normal exit, then builds the main window in this process over the same recovery folder and
// checks what it offers, restores or deletes. Two tests need no child: they edit in a Start of
// their own and, where a crash is wanted, copy its files aside. All runs share only the folder at
// root and the effect file, so the braces around a Start matter: they decide whether that run is
// still going when the next step looks at the folder.
class CrashRecoveryTest : public ::testing::Test {
protected:
    CrashRecoveryTest() {
        QString error;
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(writeEffectFile(effect, Effect(3, 40), &error));
    }
    // In "edit" mode the child sits in its event loop until killed, so a test that stops early at
    // a failed assertion still has to end it here, before the folder it works in is removed.
    ~CrashRecoveryTest() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }
    // Starts a run that edits the effect and has its copy in the folder once it says so.
    void startEditing(const char* mode) {
        // The order of the arguments is fixed by the child's main: mode, recovery folder, effect
        // file.
        child.start(QStringLiteral(RECOVERY_CHILD), {QString::fromLatin1(mode), root, effect});
        ASSERT_TRUE(child.waitForStarted());
        // Output may arrive in pieces, so this waits for a whole line. Each wait lasts at most 20
        // seconds, and a failure shows what the child wrote to stderr.
        while (!child.canReadLine()) {
            ASSERT_TRUE(child.waitForReadyRead(20000)) << child.readAllStandardError().data();
        }
        // The child prints this only after ticking its autosaves and finishing the writer, so the
        // copies are already on disk when this returns.
        ASSERT_EQ(child.readLine().trimmed(), "ready");
    }
    // SIGKILL cannot be caught, so no destructor or exit path of the child gets to tidy its
    // folder. Waiting afterwards makes sure the process is gone before the next start examines
    // what it left.
    void killChild() {
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());
    }
    // What the editor holds after the same edits as the run's.
    QByteArray editedBytes() const {
        // The press and the fade must stay the same as those in RecoveryChild.cpp, arguments
        // included; otherwise the restored bytes are compared with a different edit. The child
        // never saves, so the file on disk is still the common starting point.
        EffectDocument doc;
        QString error;
        QString notice;
        EXPECT_TRUE(doc.open(effect, &error, &notice));
        doc.press(1, 1, true);
        doc.fade({2, 3, 1, 10}, true);
        return encodeEffect(doc.effect());
    }
    static QByteArray editedScene() {
        SceneDocument editor;
        // The same point as the child places, on a scene that is otherwise new.
        editor.placePoint(QPoint(31, 47));
        return encodeScene(editor.scene());
    }
    // The next start, as the program does it: the main window over the folder, and the offer.
    struct Start {
        // The modal hook has to be set before offerRecovery, so that the dialog is only noted and
        // the test can press its buttons later. A dialog of another type would set the pointer to
        // null, and with no dialog at all it stays null.
        explicit Start(const QString& root) : recovery(root) {
            QString error;
            EXPECT_TRUE(recovery.begin(&error));
            window.setShowModal([this](QDialog& d) { offered = qobject_cast<frmRecovery*>(&d); });
            window.setRecovery(recovery);
            window.show();
            window.offerRecovery();
        }
        // The window is built on the objects declared above it and is handed recovery as well.
        // Members are destroyed in reverse order, so the window goes while they still exist.
        Recovery recovery;
        MainModule state;
        FakePrompts prompts;
        RecordingPortIo port;
        NoRegistry registry;
        MDIForm1 window{state, prompts, port, registry};
        QPointer<frmRecovery> offered;

        // Every copy due is taken at once and written, as the timers would in the end.
        void takeCopies() {
            // The autosaves are looked up under three owners: the window, the effect editor and
            // the view. There is no editor until an effect is opened, hence the empty list.
            for (Autosave* autosave :
                 window.findChildren<Autosave*>() +
                     (window.effEditor() ? window.effEditor()->findChildren<Autosave*>()
                                         : QList<Autosave*>()) +
                     window.view().findChildren<Autosave*>()) {
                autosave->tick();
            }
            recovery.writer().finish();
        }
        // The copies in the folder of this run, as the offer would name them.
        QStringList copyNames() {
            // Finishing the writer first keeps a pending write from being missed in the listing.
            recovery.writer().finish();
            QStringList names;
            const QDir dir(recovery.root());
            for (const QString& run : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QDir folder(dir.filePath(run));
                for (const QString& note : folder.entryList({QStringLiteral("*.note")})) {
                    const QString path = folder.filePath(note);
                    const std::optional<RecoveryCopy> copy =
                        RecoveryCopy::fromNote(TempDir::read(path), path);
                    // A note that cannot be parsed is listed by its path, so it spoils the
                    // comparison instead of vanishing from it.
                    names << (copy ? RecoveryOffer::fileText(*copy) : path);
                }
            }
            // Directory order says nothing about the kind of copy. Sorted, "проект: …" comes
            // before "эффект: …", which is the order the tests expect.
            names.sort();
            return names;
        }
    };

    // What a run that was killed leaves of the running one's copies: they are put in a folder
    // of their own, which no running program holds.
    void leaveBehind() const {
        // Call this while the run is still alive, since a run that ends normally clears its copies
        // away.
        const QDir recovery(root);
        QDir().mkpath(root + QStringLiteral("/left"));
        for (const QString& run : recovery.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir folder(recovery.filePath(run));
            // Only names with a hyphen are taken; whatever else the run keeps in its folder stays
            // there. The new "left" folder is itself among those listed, which does no harm
            // because QFile::copy does not overwrite an existing file.
            for (const QString& name : folder.entryList({QStringLiteral("*-*")}, QDir::Files)) {
                QFile::copy(folder.filePath(name), root + QStringLiteral("/left/") + name);
            }
        }
    }

    // Declared first because root and effect are made from it, and so removed last, after the
    // child is gone.
    TempDir dir;
    const QString root = dir.path("recovery");
    const QString effect = dir.path("show.eff");
    QProcess child;
};

} // namespace

TEST_F(CrashRecoveryTest, AKilledRunLeavesItsWorkAndTheNextStartRestoresTheExactBytes) {
    startEditing("edit");
    {
        Start second(root);
        EXPECT_EQ(second.offered, nullptr) << "a run still going is not a crashed one";
    }
    killChild();

    Start next(root);
    ASSERT_NE(next.offered, nullptr);
    ASSERT_EQ(next.offered->List1->topLevelItemCount(), 2) << "the effect and the scene";
    next.offered->show();
    QTest::keyClick(next.offered, Qt::Key_Return);

    EffEditor* editor = next.window.effEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(encodeEffect(editor->effect()), editedBytes());
    EXPECT_NE(encodeEffect(editor->effect()), TempDir::read(effect)) << "the file is untouched";
    EXPECT_EQ(editor->document().fileName(), effect);
    EXPECT_TRUE(editor->document().isModified());
    EXPECT_TRUE(editor->windowTitle().endsWith(effect + u'*'));
    EXPECT_TRUE(next.prompts.messages().empty());
    // «Сохранить» starts at the effect's own file.
    editor->saveEffect();
    EXPECT_EQ(
        next.prompts.fileDialogs().back().start,
        (DialogMemory::Start{QFileInfo(effect).absolutePath(), QFileInfo(effect).fileName()}));

    SceneDocument& scene = next.window.view().document();
    EXPECT_EQ(encodeScene(scene.scene()), editedScene());
    EXPECT_TRUE(scene.isModified());
    EXPECT_TRUE(next.window.view().isVisible());
}

TEST_F(CrashRecoveryTest, ACleanExitLeavesNothingToOffer) {
    startEditing("exit");
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitCode(), 0);
    // Not even the run's own folder may remain, as the listing covers directories as well as
    // files.
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    Start next(root);
    EXPECT_EQ(next.offered, nullptr);
}

TEST_F(CrashRecoveryTest, ADamagedCopyIsReportedAndKeptAndLaterOffersItAgain) {
    startEditing("edit");
    killChild();
    QString copy;
    // The name of the run's folder is not known in advance, so every folder is searched for the
    // effect's copy.
    for (const QString& run : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name : QDir(root + u'/' + run).entryList({QStringLiteral("*.eff")})) {
            copy = root + u'/' + run + u'/' + name;
        }
    }
    ASSERT_FALSE(copy.isEmpty());
    {
        Start later(root);
        ASSERT_NE(later.offered, nullptr);
        later.offered->cmdLater->click();
    }
    // Cut short only after the first offer has been put off, so the same path also proves that the
    // copy outlived that whole run.
    ASSERT_TRUE(QFile::resize(copy, 10));

    Start next(root);
    ASSERT_NE(next.offered, nullptr) << "«Позже» keeps the copies for the next start";
    next.offered->cmdRestore->click();
    // Exactly one message: the damaged effect is reported, while the intact scene copy causes no
    // complaint.
    ASSERT_EQ(next.prompts.messages().size(), 1u);
    EXPECT_TRUE(next.prompts.messages()[0].text.contains(copy));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_FALSE(next.window.effEditor() && next.window.effEditor()->document().isModified());
}

TEST_F(CrashRecoveryTest, DeleteTakesTheCopiesAway) {
    startEditing("edit");
    killChild();
    {
        Start next(root);
        ASSERT_NE(next.offered, nullptr);
        // The answer is queued before the click because deleting asks for confirmation.
        next.prompts.answers.push_back(Prompts::Answer::Yes);
        next.offered->cmdDelete->click();
    }
    // Checked after the Start has gone, so that the folder of that run is covered too.
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    Start after(root);
    EXPECT_EQ(after.offered, nullptr);
}

TEST_F(CrashRecoveryTest, ACopyNamesItsOwnDocumentAndANoTakesItAway) {
    Start run(root);
    const QString project = dir.write(QStringLiteral("demo.prj"), " 3 \r\n 0 \r\n 0 \r\n");
    ASSERT_TRUE(run.window.openProjectFile(project));
    // False is the expected result even though the effect is added: the project test below does
    // the same and finds show.eff in the manager.
    ASSERT_FALSE(run.window.project().addToManager(effect));
    run.window.openEffectFile(effect);
    run.window.effEditor()->document().press(1, 1, true);
    run.takeCopies();
    EXPECT_EQ(run.copyNames(), QStringList({QStringLiteral("проект: ") + project,
                                            QStringLiteral("эффект: ") + effect}));

    // «Нет» to the questions before a new project and a new effect: the copies go with the work.
    run.prompts.answers = {Prompts::Answer::No, Prompts::Answer::No};
    run.window.findChild<QAction*>(QStringLiteral("mnuNewProject"))->trigger();
    run.window.NewProject(3);
    run.window.effEditor()->findChild<QAction*>(QStringLiteral("mnuNew"))->trigger();
    run.window.effEditor()->NewEffect(3, 4);
    run.takeCopies();
    // The whole list is compared, so each question is asked once, the project's first, and
    // NewProject and NewEffect add none of their own.
    EXPECT_EQ(run.prompts.messageTexts(),
              QStringList({QStringLiteral("Сохранить проект?"),
                           QStringLiteral("Сохранить изменения эффекта?")}));
    EXPECT_EQ(run.copyNames(), QStringList());

    // New work is copied as work of no file.
    ASSERT_FALSE(run.window.project().addToManager(effect));
    // One edit makes the new effect worth copying. The copy must not carry over the name of the
    // effect open before it.
    run.window.effEditor()->document().press(1, 1, true);
    run.takeCopies();
    EXPECT_EQ(run.copyNames(), QStringList({QStringLiteral("проект: без имени"),
                                            QStringLiteral("эффект: без имени")}));
}

TEST_F(CrashRecoveryTest, AProjectComesBackWithItsMusicAndSavesItBackWhole) {
    const QString project = dir.write(QStringLiteral("demo.prj"), " 3 \r\n 0 \r\n 0 \r\n");
    const QString song = dir.write(QStringLiteral("song.wav"), "RIFF");
    ProjectSidecar sidecar;
    sidecar.music = ProjectMusic{song, 250};
    sidecar.otherKeys.insert(QStringLiteral("later"), 7);
    QString error;
    ASSERT_TRUE(saveSidecar(project, sidecar, &error));
    {
        Start run(root);
        ASSERT_TRUE(run.window.openProjectFile(project));
        ASSERT_FALSE(run.window.project().addToManager(effect));
        run.takeCopies();
        leaveBehind();
    }
    Start next(root);
    ASSERT_NE(next.offered, nullptr);
    next.offered->cmdRestore->click();
    EXPECT_TRUE(next.prompts.messages().empty())
        << next.prompts.messageTexts().join(u'\n').toStdString();
    const ProjectDocument& restored = next.window.project();
    EXPECT_EQ(restored.fileName(), project);
    EXPECT_EQ(restored.music().sidecar(), sidecar);
    EXPECT_EQ(restored.managerNames(), QStringList{QStringLiteral("show.eff")});
    EXPECT_TRUE(next.state.ProjectDirty);
    EXPECT_EQ(next.window.windowTitle(), QStringLiteral("Lumivor — demo.prj*"));

    // «Сохранить» offers the project's own file, in its folder.
    DialogMemory::remember(QStringLiteral("Проекты *.prj|*.prj"), dir.path("elsewhere.prj"));
    next.prompts.files = {project};
    next.window.findChild<QAction*>(QStringLiteral("mnuSave"))->trigger();
    EXPECT_EQ(next.prompts.fileDialogs().back().start,
              (DialogMemory::Start{QFileInfo(project).absolutePath(), QStringLiteral("demo.prj")}));
    // Written back to its own file without a question.
    EXPECT_TRUE(next.prompts.messages().empty());
    // The sidecar goes with the project file as saved now, and holds all it held.
    const SidecarReading saved = readSidecar(project);
    EXPECT_TRUE(saved.problem.isEmpty()) << saved.problem.toStdString();
    EXPECT_EQ(saved.sidecar, sidecar);
    EXPECT_EQ(next.window.windowTitle(), QStringLiteral("Lumivor — demo.prj"));
    EXPECT_FALSE(next.state.ProjectDirty);
}
