/*
 * Checks how the main window keeps the project, the effect and the scene as separate documents,
 * each with its own steps, and how they share one history window. The active window decides which
 * document the history shows and which one the undo keys act on. Closing, leaving and replacing a
 * project ask about unsaved changes. Tests queue answers and file names in the prompts before an
 * action and read the recorded questions after it. The window switches wait for real activation,
 * as the active document follows it.
 */
#include "EffEditor.h"
#include "Effect.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "MainWindowParts.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "TempDir.h"
#include "View.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Answer = Prompts::Answer;

// The window, its state, the prompts and the port come from MainWindowParts. Being a base, it is
// built before the constructor body below, which can therefore use the window at once.
class UndoGroupTest : public ::testing::Test, protected MainWindowParts {
protected:
    UndoGroupTest() {
        // A modal dialog is noted by its object name and not run, so it neither blocks the test
        // nor makes a choice.
        window.setShowModal([this](QDialog& d) { shownDialogs << d.objectName(); });
        window.show();
    }
    // The effects editor with one unsaved press on an opened effect.
    EffEditor& changedEffect() {
        // The effect comes from a file, so it starts unchanged and the press below is its single
        // step. The reference returned holds only until the editor is closed and deleted.
        window.openEffectFile(dir.write(QStringLiteral("e.eff"), encodeEffect(Effect(3, 10))));
        EffEditor& editor = *window.effEditor();
        editor.document().press(1, 1, true);
        return editor;
    }
    // The scene editor with one unsaved point.
    View& changedScene() {
        View& view = window.view();
        view.document().placePoint(QPoint(10, 10));
        return view;
    }
    static void activate(QWidget* w) {
        w->activateWindow();
        // A failed ASSERT leaves only this helper; the test that called it is marked failed but
        // goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Keeps just the messages with Yes, No and Cancel, so the plain question about leaving is not
    // among them. It covers everything since the prompts were last cleared.
    QStringList questions() const {
        QStringList out;
        for (const FakePrompts::Shown& s : prompts.messages()) {
            if (s.buttons == Prompts::Buttons::YesNoCancel) {
                out << s.text;
            }
        }
        return out;
    }

    QStringList shownDialogs;
    TempDir dir;
};

} // namespace

TEST_F(UndoGroupTest, TheActiveDocumentIsThatOfTheActiveWindow) {
    // With no editor opened yet, the main window's own document is the active one.
    EXPECT_EQ(window.activeDocument(), &window.project());
    window.showEffectsEditor();
    EffEditor* editor = window.effEditor();
    activate(editor);
    EXPECT_EQ(window.activeDocument(), &editor->document());
    window.showSceneEditor();
    activate(&window.view());
    EXPECT_EQ(window.activeDocument(), &window.view().document());
    activate(&window);
    EXPECT_EQ(window.activeDocument(), &window.project());
    // The history window is no document: activating it keeps the document it shows.
    activate(editor);
    trigger("mnuHistory");
    activate(window.history());
    EXPECT_EQ(window.activeDocument(), &editor->document());
    // A closed editor takes its document with it; the project's is active again.
    editor->close();
    // A closed editor is deleted through a posted event, and no event loop runs here to deliver
    // it. Without this call the editor would still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.activeDocument(), &window.project());
}

TEST_F(UndoGroupTest, AClickInTheHistoryTakesTheDocumentToThatStep) {
    window.showSceneEditor();
    View& view = window.view();
    SceneDocument& scene = view.document();
    // Three points make three steps, which gives the history its rows 1 to 3 after the starting
    // row 0.
    for (int i = 0; i < 3; ++i) {
        scene.placePoint(QPoint(10 * i, 10));
    }
    activate(&view);
    view.findChild<QAction*>(QStringLiteral("mnuHistory"))->trigger();
    frmHistory* history = window.history();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    QListView* list = history->list();
    // The line of the state before any step, then one line per step.
    ASSERT_EQ(list->model()->rowCount(), 4);
    // Row r is the state after step r, so row 2 bears the name of the second point placed.
    EXPECT_EQ(list->model()->index(2, 0).data().toString(), QStringLiteral("Точка канала 1"));
    // visualRect() answers in the coordinates of the viewport, so the click has to be sent there
    // and not to the list.
    const auto click = [list](int row) {
        const QRect line = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    };
    // One click goes back over two steps, from 3 to 1. The scene and the number shown in its
    // editor must both follow.
    click(1);
    EXPECT_EQ(scene.currentStep(), 1);
    EXPECT_EQ(scene.scene().channels[0].PointCount, 1);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("Label2_0"))->property("text"),
              QStringLiteral("1"));
    // The steps gone back over are still there, so a click further down takes them again and all
    // three points return.
    click(3);
    EXPECT_EQ(scene.scene().channels[0].PointCount, 3);
    // Row 0 is the state the scene started in, before any change, so the document counts as
    // unmodified there.
    click(0);
    EXPECT_EQ(scene.scene().channels[0].PointCount, 0);
    EXPECT_FALSE(scene.isModified());
    // The saved state carries the save picture.
    prompts.files = {dir.path(QStringLiteral("s.scn"))};
    // Saving happens at step 2 with step 3 still ahead. The later row stays in the list, and only
    // row 2 of the two has the picture.
    click(2);
    ASSERT_TRUE(view.saveScene());
    EXPECT_FALSE(list->model()->index(2, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(list->model()->index(3, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(UndoGroupTest, UnderTheEffectsLockTheHistoryIsGreyedAndAClickChangesNothing) {
    EffEditor& editor = changedEffect();
    // With the press from changedEffect() this makes two steps, hence three rows.
    editor.document().press(2, 3, true);
    activate(&editor);
    trigger("mnuHistory");
    QListView* list = window.history()->list();
    ASSERT_EQ(list->model()->rowCount(), 3);
    // The same button sets the lock here and lifts it further down.
    editor.findChild<QPushButton*>(QStringLiteral("Command14"))->click();
    ASSERT_TRUE(editor.EditLocked());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->toolTip(), QStringLiteral("Эффект заблокирован"));

    const QByteArray locked = encodeEffect(editor.effect());
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    // Even a list that took the click: the document refuses to move under the lock.
    list->setCurrentIndex(list->model()->index(0, 0));
    EXPECT_EQ(encodeEffect(editor.effect()), locked);
    EXPECT_EQ(editor.document().currentStep(), 2);
    EXPECT_EQ(list->currentIndex().row(), 2);

    editor.findChild<QPushButton*>(QStringLiteral("Command14"))->click();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(list->toolTip().isEmpty());
    // The same click on the same spot now works. It goes back over both presses, so the effect
    // encodes to the same bytes as the one opened.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(editor.document().currentStep(), 0);
    EXPECT_EQ(encodeEffect(editor.effect()), encodeEffect(Effect(3, 10)));
}

TEST_F(UndoGroupTest, ClosingAsksForEveryChangedDocumentAndCancelKeepsAllOpen) {
    EffEditor& editor = changedEffect();
    View& view = changedScene();
    // All three documents now have unsaved changes. The bytes taken below are what each refused
    // closing must leave untouched.
    state.ProjectDirty = true;
    const QByteArray effect = encodeEffect(editor.effect());
    const QByteArray scene = encodeScene(view.document().scene());
    // Questions come in the order project, effect, scene, and a cancel ends them. With the answers
    // No and Cancel, two are asked and the scene is not reached.
    const struct Case {
        const char* name;
        std::vector<Answer> answers;
        QStringList asked;
    } cancelled[] = {
        {"project", {Answer::Cancel}, {QStringLiteral("Сохранить проект?")}},
        // Да with the save dialog cancelled is Отмена too.
        {"project saved nowhere", {Answer::Yes}, {QStringLiteral("Сохранить проект?")}},
        {"effect",
         {Answer::No, Answer::Cancel},
         {QStringLiteral("Сохранить проект?"), QStringLiteral("Сохранить изменения эффекта?")}},
        {"scene",
         {Answer::No, Answer::No, Answer::Cancel},
         {QStringLiteral("Сохранить проект?"), QStringLiteral("Сохранить изменения эффекта?"),
          QStringLiteral("Сохранить изменения сцены?")}},
    };
    for (const Case& c : cancelled) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        // Answers are replaced and not appended, so one left over from an earlier case cannot
        // answer a question of the next.
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        window.close();
        EXPECT_EQ(questions(), c.asked);
        EXPECT_TRUE(window.isVisible());
        // A refused closing must take back everything: the closing flag is off, the editor is the
        // same object and still visible, and the port has not been shut down.
        EXPECT_FALSE(state.AppClosing);
        EXPECT_EQ(window.effEditor(), &editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(encodeEffect(editor.effect()), effect);
        EXPECT_EQ(encodeScene(view.document().scene()), scene);
        EXPECT_TRUE(state.ProjectDirty);
        EXPECT_EQ(port.count(QStringLiteral("ShutdownWinIo")), 0);
    }

    // Нет, Да (saved), Да (saved): the program closes, the editor without a question of its own.
    const QString effectFile = dir.path(QStringLiteral("saved.eff"));
    const QString sceneFile = dir.path(QStringLiteral("saved.scn"));
    prompts.shown.clear();
    prompts.answers = {Answer::No, Answer::Yes, Answer::Yes};
    // The names go to the save dialogs in the order they open: the effect, then the scene. The
    // project is answered with No and takes none.
    prompts.files = {effectFile, sceneFile};
    window.close();
    // Three questions for three documents: a fourth would mean that the editor asked again while
    // closing along with the program.
    EXPECT_EQ(questions().size(), 3);
    EXPECT_EQ(TempDir::read(effectFile), effect);
    EXPECT_EQ(TempDir::read(sceneFile), scene);
    EXPECT_FALSE(window.isVisible());
    // One shutdown in all, counting the refused attempts before it.
    EXPECT_EQ(port.count(QStringLiteral("ShutdownWinIo")), 1);
}

TEST_F(UndoGroupTest, MenuExitAsksTheEffectAndSceneQuestionsToo) {
    changedEffect();
    changedScene();
    // The first Yes confirms leaving; the two No answers are for the effect and the scene. The
    // project is unchanged, so nothing is asked about it.
    prompts.answers = {Answer::Yes, Answer::No, Answer::No};
    trigger("mnuExit");
    EXPECT_EQ(prompts.messageTexts(), QStringList({QStringLiteral("Хотите выйти?"),
                                                   QStringLiteral("Сохранить изменения эффекта?"),
                                                   QStringLiteral("Сохранить изменения сцены?")}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(UndoGroupTest, NewAndOpenProjectAskToSaveAChangedProject) {
    state.ProjectDirty = true;
    prompts.answers = {Answer::Cancel};
    trigger("mnuNewProject");
    // Cancel stops the action before its dialog, so no name has been noted.
    EXPECT_TRUE(shownDialogs.isEmpty());
    prompts.answers = {Answer::No};
    trigger("mnuNewProject");
    // One name after two attempts: only the one answered with No got as far as the dialog.
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("frmNewProject")});
    EXPECT_EQ(questions(), QStringList({QStringLiteral("Сохранить проект?"),
                                        QStringLiteral("Сохранить проект?")}));

    // Да saves first, then the open dialog is shown.
    const QString saved = dir.path(QStringLiteral("saved.prj"));
    prompts.shown.clear();
    prompts.answers = {Answer::Yes};
    // The first name answers the save dialog; the empty one stands for cancelling the open dialog
    // that follows.
    prompts.files = {saved, QString()};
    trigger("mnuOpen");
    EXPECT_EQ(TempDir::read(saved), QByteArray(" 0 \r\n 0 \r\n 0 \r\n"));
    EXPECT_FALSE(state.ProjectDirty);
    // The order is the question, the save dialog and the open dialog, so the last has index 2.
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[2].kind, QStringLiteral("open"));

    // A saved project opens another without a word.
    prompts.shown.clear();
    trigger("mnuOpen");
    // messages() leaves out file dialogs, so it is empty although the open dialog was shown.
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(UndoGroupTest, TheHistorySaysWhoseItIsTakesTheUndoKeysAndKeepsOffItsOwnersMenu) {
    EffEditor& editor = changedEffect();
    activate(&editor);
    editor.findChild<QAction*>(QStringLiteral("mnuHistory"))->trigger();
    frmHistory* history = window.history();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->windowTitle(), QStringLiteral("История — Редактор Эффектов"));
    // The strip the history must keep off runs over the owner's full width, from the top of its
    // frame to the bottom of its menu bar.
    const QRect owner = editor.frameGeometry();
    const QMenuBar* bar = editor.menuBar();
    // The bar's height is in its own coordinates, while the frame is in those of the screen, so
    // the point is converted before the two are combined.
    const int menuBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
    EXPECT_FALSE(history->frameGeometry().intersects(
        QRect(owner.left(), owner.top(), owner.width(), menuBottom - owner.top())));

    activate(history);
    history->list()->setFocus();
    // The key is pressed while the history has the focus, yet it must reach the effect. The effect
    // has one step, so one undo leaves nothing more to undo, and the redo below brings it back.
    QTest::keyClick(history->list(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(editor.document().canUndo());
    EXPECT_FALSE(window.project().canRedo()); // the project's keys stayed out of it
    QTest::keyClick(history->list(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(editor.document().canUndo());

    // The same history window stays open and takes a new title as the active window changes.
    window.showSceneEditor();
    activate(&window.view());
    EXPECT_EQ(history->windowTitle(), QStringLiteral("История — Редактор Сцен"));
    activate(&window);
    EXPECT_EQ(history->windowTitle(), QStringLiteral("История — Lumivor"));
}

TEST_F(UndoGroupTest, AProjectOpenedOrMadeAfterANoIsUnchangedAndAsksNothingLater) {
    const QString file = dir.write(QStringLiteral("other.prj"), " 0 \r\n 0 \r\n 0 \r\n");
    // The effect is given the project's own type, so the project accepts it.
    const QString effect =
        dir.write(QStringLiteral("a.eff"), encodeEffect(Effect(state.ProjectType, 10)));
    // A false result means that the effect was taken. This is the change that makes the first
    // opening ask about saving.
    ASSERT_FALSE(window.project().addToManager(effect));
    prompts.answers = {Answer::No};
    prompts.files = {file};
    trigger("mnuOpen");
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Сохранить проект?")});
    EXPECT_FALSE(state.ProjectDirty);

    prompts.shown.clear();
    trigger("mnuNewProject");
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("frmNewProject")});
    // The dialog was only noted and not run, so the test makes the new project itself.
    window.NewProject(0); // the type chosen in the dialog
    EXPECT_FALSE(state.ProjectDirty);
    trigger("mnuOpen"); // the open dialog is cancelled
    // The Yes confirms leaving. That message is not one of the Yes, No, Cancel kind, so
    // questions() must still be empty afterwards.
    prompts.answers = {Answer::Yes};
    trigger("mnuExit");
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_FALSE(window.isVisible());
}
