#include "MDIForm1.h"
#include "EffEditor.h"
#include "EffEditorUi.h"
#include "Effect.h"
#include "FakePrompts.h"
#include "MainModule.h"
#include "MainWindowParts.h"
#include "Manager.h"
#include "ManagerListBox.h"
#include "ProjectFile.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "TempDir.h"
#include "Track.h"
#include "Twips.h"
#include "View.h"
#include "WindowPlaces.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// MainWindowParts is a base and not a member, so the window, its state, the prompts and the port
// already exist when the constructor below uses them.
class MainWindowTest : public ::testing::Test, protected MainWindowParts {
protected:
    // A modal dialog would block the test until somebody closed it. The replacement only notes
    // "objectName|windowTitle" and returns at once, so a menu action comes back with its dialog
    // recorded in `shownDialogs`.
    MainWindowTest() {
        window.setShowModal(
            [this](QDialog& d) { shownDialogs << d.objectName() + u'|' + d.windowTitle(); });
        window.show();
    }
    // A child window inside the MDI area sits in a sub-window that carries the title bar, so
    // titles, positions and outer sizes are read from the parent. The child must have a parent, as
    // the pointer is not checked.
    QWidget& frameOf(QWidget& child) { return *child.parentWidget(); }

    QStringList shownDialogs;
    TempDir dir;
};

} // namespace

TEST_F(MainWindowTest, StartUpShowsBothChildWindowsAndSetsTheShell) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumivor"));
    EXPECT_TRUE(window.manager().isVisible());
    EXPECT_TRUE(window.track().isVisible());
    EXPECT_EQ(frameOf(window.manager()).windowTitle(), QStringLiteral("Менеджер Эффектов"));
    EXPECT_EQ(frameOf(window.track()).windowTitle(), QStringLiteral("Трек"));
    EXPECT_EQ(state.TrackZoom, 5);
    EXPECT_EQ(state.AppFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(state.PortDriverReady);
    EXPECT_EQ(port.count(QStringLiteral("InitializeWinIo")), 1);
    EXPECT_EQ(window.effEditor(), nullptr);
}

// Built without the fixture, because the port's result has to be set to false before the window's
// constructor runs.
TEST(MainWindowStart, PortNotReadyIsNoErrorAtStart) {
    MainModule state;
    FakePrompts prompts;
    RecordingPortIo port;
    port.initializeResult = false;
    NoRegistry registry;
    MDIForm1 window(state, prompts, port, registry);
    EXPECT_FALSE(state.PortDriverReady);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainWindowTest, ChildWindowsHideInsteadOfClosingAndComeBack) {
    for (QWidget* child :
         {static_cast<QWidget*>(&window.manager()), static_cast<QWidget*>(&window.track())}) {
        // The mark lives on this very object: finding it again after the window returns proves
        // that the window was hidden and not built anew.
        child->setProperty("marker", 42);
        auto* frame = qobject_cast<QMdiSubWindow*>(child->parentWidget());
        ASSERT_NE(frame, nullptr);
        frame->close();
        EXPECT_FALSE(frame->isVisible());
    }
    // 9 differs from the 5 that start-up sets, so showing the track again must not run that set-up
    // a second time.
    state.TrackZoom = 9;
    trigger("mnuShowManager");
    trigger("mnuShowTrack");
    EXPECT_TRUE(window.manager().isVisible());
    EXPECT_TRUE(window.track().isVisible());
    EXPECT_EQ(window.track().property("marker").toInt(), 42);
    EXPECT_EQ(state.TrackZoom, 9);
}

TEST_F(MainWindowTest, F1ShowsTheProjectInfoBox) {
    state.ProjectType = 2;
    // Qt runs a window's shortcuts only while that window is active, so it is made active before
    // the key is sent.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_EQ(prompts.messages().size(), 1u);
    const auto box = prompts.messages()[0];
    EXPECT_EQ(box.title, QStringLiteral("О проекте"));
    EXPECT_EQ(box.icon, Prompts::Icon::Information);
    EXPECT_EQ(box.text, QStringLiteral("Устройство:Контроллер\r\nКаналы:8\r\nГрадаций яркости:16"));
}

TEST_F(MainWindowTest, EveryMenuItemOpensWhatItNames) {
    trigger("mnuNewProject");
    trigger("mnuTransmission");
    trigger("mnuProgMem");
    trigger("mnuSystemSetup");
    trigger("mnuAbout");
    EXPECT_EQ(shownDialogs, QStringList({QStringLiteral("frmNewProject|Новый проект"),
                                         QStringLiteral("frmTransmission|Трансляция"),
                                         QStringLiteral("frmProshivka|Делать прошивку"),
                                         QStringLiteral("frmPortSetup|Настройки"),
                                         QStringLiteral("frmAbout|About Lumivor")}));
    trigger("mnuOpen");
    trigger("mnuSave");
    trigger("mnuRigTransmission");
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("open"));
    EXPECT_EQ(prompts.shown[1].kind, QStringLiteral("save"));
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Проекты *.prj|*.prj"));
    EXPECT_EQ(prompts.shown[2].kind, QStringLiteral("open"));
    EXPECT_EQ(prompts.shown[2].text, QStringLiteral("Показ *.rig|*.rig"));

    trigger("mnuShowEffectsEditor");
    ASSERT_NE(window.effEditor(), nullptr);
    EXPECT_TRUE(window.effEditor()->isVisible());
    EXPECT_TRUE(window.effEditor()->isWindow());
    trigger("mnuShowSceneEditor");
    EXPECT_TRUE(window.view().isVisible());
    EXPECT_TRUE(window.view().isWindow());
    EXPECT_EQ(window.view().windowTitle(), QStringLiteral("Редактор Сцен"));
}

TEST_F(MainWindowTest, EffectsEditorIsBuiltAgainAfterItCloses) {
    trigger("mnuShowEffectsEditor");
    // Closing only schedules the editor's deletion. The next line carries out the waiting
    // deletions at once, after which the main window must hold no pointer to the old editor; the
    // second menu action then has to build another.
    window.effEditor()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.effEditor(), nullptr);
    trigger("mnuShowEffectsEditor");
    EXPECT_NE(window.effEditor(), nullptr);
}

TEST_F(MainWindowTest, TheEditorsShowOnSceneBringsTheSceneWindowToTheFront) {
    trigger("mnuShowEffectsEditor");
    // The editor has to be in front first, otherwise the scene window could be active at the end
    // without having been raised by the click.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.effEditor()));
    ASSERT_FALSE(window.view().isVisible());
    window.effEditor()->preview().Check1->click();
    EXPECT_TRUE(window.view().isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window.view()));
}

TEST_F(MainWindowTest, AnEffectFileOpensInTheEffectsEditor) {
    // Three leading bytes are followed by 32 data bytes, all zero. Index 4 is the second data
    // byte, and its 9 must come back as value(1, 2).
    QByteArray bytes = QByteArray::fromHex("030200") + QByteArray(32, 0);
    bytes[3 + 1] = 9; // channel 1, frame 2
    const QString path = dir.write(QStringLiteral("glow.eff"), bytes);
    window.openEffectFile(path);
    ASSERT_NE(window.effEditor(), nullptr);
    EXPECT_TRUE(window.effEditor()->isVisible());
    EXPECT_EQ(window.effEditor()->effect().value(1, 2), 9);
    EXPECT_EQ(window.effEditor()->windowTitle(), QStringLiteral("Редактор Эффектов ") + path);

    // A damaged one is reported in the editor, which stays empty.
    window.effEditor()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // One byte is shorter than even the three leading bytes of the good file, so there is no
    // effect to read.
    window.openEffectFile(dir.write(QStringLiteral("bad.eff"), "\x03"));
    // The count covers the whole test, so it also shows that the good file brought up no message.
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_FALSE(window.effEditor()->document().hasEffect());
}

TEST_F(MainWindowTest, SceneEditorCloseBoxOnlyHidesIt) {
    // The address is kept so that the last check can tell a hidden window from a newly built one.
    View* first = &window.view();
    window.showSceneEditor();
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(&window.view(), first);
}

TEST_F(MainWindowTest, MenuExitNoKeepsEverythingRunning) {
    prompts.answers = {Prompts::Answer::No};
    trigger("mnuExit");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Хотите выйти?"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Выход"));
    EXPECT_EQ(prompts.messages()[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(state.AppClosing);
    EXPECT_EQ(port.count(QStringLiteral("ShutdownWinIo")), 0);
}

TEST_F(MainWindowTest, MenuExitOnACleanProjectClosesWithoutAskingToSave) {
    // A single answer is enough: with no unsaved change, the question about saving must not follow
    // the one about leaving.
    prompts.answers = {Prompts::Answer::Yes};
    trigger("mnuExit");
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Хотите выйти?")});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(state.AppClosing);
    EXPECT_EQ(port.count(QStringLiteral("ShutdownWinIo")), 1);
}

TEST_F(MainWindowTest, MenuExitOnAChangedProjectOffersToSaveItFirst) {
    state.ProjectDirty = true;
    state.ManagerCount = 1;
    // The manager's list counts from 1, so its single path stands at index 1.
    state.ManagerPaths[1] = QStringLiteral("/fx/run.eff");
    const QString file = dir.path(QStringLiteral("saved.prj"));
    // The first answer confirms leaving, the second agrees to save, and the file name then goes to
    // the save prompt. They are used in this order.
    prompts.answers = {Prompts::Answer::Yes, Prompts::Answer::Yes};
    prompts.files = {file};
    trigger("mnuExit");
    EXPECT_EQ(prompts.messageTexts(),
              QStringList({QStringLiteral("Хотите выйти?"), QStringLiteral("Сохранить проект?")}));
    // The file is compared byte by byte: numbers stand between spaces, lines end in CR LF, and the
    // count 1 comes right before the one path.
    EXPECT_EQ(TempDir::read(file), QByteArray(" 0 \r\n 1 \r\n/fx/run.eff\r\n 0 \r\n"));
    EXPECT_FALSE(state.ProjectDirty);
    // The port is shut down last, after the project has been saved; no port call may follow it.
    EXPECT_EQ(port.calls.back().name, QStringLiteral("ShutdownWinIo"));
}

TEST_F(MainWindowTest, ClosingAChangedProjectAsksOnceAndGoesOnWhenSaveIsDeclined) {
    state.ProjectDirty = true;
    window.showEffectsEditor();
    window.showSceneEditor();
    // Closing the window directly skips the question about leaving, so this one answer belongs to
    // the question about saving.
    prompts.answers = {Prompts::Answer::No};
    window.close();
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Сохранить проект?")});
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Выход"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.view().isVisible());
    // Declining to save does not pretend that the project was saved: the mark stays while the
    // window closes all the same.
    EXPECT_TRUE(state.ProjectDirty);
    EXPECT_EQ(port.count(QStringLiteral("ShutdownWinIo")), 1);
    // The children closed for real this time.
    EXPECT_FALSE(window.manager().isVisible());
}

TEST_F(MainWindowTest, ClosingACleanProjectAsksNothing) {
    window.close();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(port.count(QStringLiteral("ShutdownWinIo")), 1);
}

TEST_F(MainWindowTest, FailedSaveIsReportedAndKeepsTheProjectMarkedChanged) {
    state.ProjectDirty = true;
    // An ordinary file stands where the path needs a folder, so the save fails whatever rights the
    // user running the tests has.
    const QString blocker = dir.write(QStringLiteral("file"), "x");
    prompts.files = {blocker + QStringLiteral("/under/a/file.prj")};
    window.SaveProject();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(state.ProjectDirty);
}

TEST_F(MainWindowTest, TransmissionDialogIsKeptWhenHiddenAndEndedByItsCloseBox) {
    QDialog* shown = nullptr;
    // This replaces the fixture's recorder, since the test needs the dialog itself and not its
    // name.
    window.setShowModal([&](QDialog& d) { shown = &d; });
    trigger("mnuTransmission");
    // A QPointer turns null when its object is destroyed, which lets the test see the deletion
    // later without touching freed memory.
    QPointer<QDialog> first = shown;
    ASSERT_TRUE(first);
    first->show();
    // Rejecting and closing differ here: after a reject the menu must hand out the same dialog,
    // while the close box below destroys it.
    first->reject(); // "Закрыть" only hides it
    trigger("mnuTransmission");
    EXPECT_EQ(shown, first.data());

    first->show();
    first->close(); // the close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    trigger("mnuTransmission");
    EXPECT_NE(shown, nullptr);
}

TEST_F(MainWindowTest, AtFirstStartTheMainWindowGrowsToHoldBothChildWindowsOnTheScreen) {
    const QRect screen = window.screen()->availableGeometry();
    const auto* area = window.findChild<QMdiArea*>(QStringLiteral("MDIClient"));
    // The viewport is the part of the MDI area in which the child frames can be seen, without the
    // area's own border and scroll bars.
    const QRect room = area->viewport()->rect();
    const int trackRight = frameOf(window.track()).geometry().right();
    EXPECT_GT(window.width(), twips(11010));
    // Two outcomes are right: the room reaches the track's right edge, or the screen is too narrow
    // for that and the window, with the reserve for its frame, takes the full width.
    EXPECT_TRUE(room.right() >= trackRight ||
                window.width() + FrameReserve.width() == screen.width())
        << "the track reaches " << trackRight << ", the room " << room.right();
    EXPECT_LE(window.width() + FrameReserve.width(), screen.width());
    EXPECT_TRUE(screen.contains(window.geometry()));
    EXPECT_TRUE(room.contains(frameOf(window.manager()).geometry()));
}

TEST_F(MainWindowTest, TheManagersFrameHoldsEveryControlWhole) {
    Manager& manager = window.manager();
    const QRect client = manager.rect();
    // A control's geometry is given relative to its parent, so only direct children can be
    // compared with the manager's own rectangle.
    for (const QWidget* control : manager.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(client.contains(control->geometry()))
            << control->objectName().toStdString() << " reaches " << control->geometry().right()
            << "," << control->geometry().bottom() << " of " << client.width() << "x"
            << client.height();
    }
}

TEST_F(MainWindowTest, SceneEditorOpensAsFarFromTheMainWindowAsTheScreenAllows) {
    // The test screen has no room beside the main window on either side, so the scene editor
    // stands against the screen's right edge, covering as little of the main window as it can.
    const QRect screen = window.screen()->availableGeometry();
    View& view = window.view();
    view.show();
    const QRect place = view.frameGeometry();
    EXPECT_TRUE(screen.contains(place));
    // QRect::right() is the last pixel inside, one less than left plus width, hence the + 1 on
    // both sides. The gap to the screen's edge may be no wider than the frame reserve.
    EXPECT_GE(place.right() + 1, screen.right() + 1 - FrameReserve.width());
    EXPECT_EQ(view.y(), window.frameGeometry().y());
}

TEST_F(MainWindowTest, TrackFrameCannotBeDraggedTallerOrLower) {
    QWidget& frame = frameOf(window.track());
    const int height = frame.height();
    // Width and height are changed together: the height must spring back at once, while the wider
    // width is not checked here.
    frame.resize(frame.width() + 50, height + 120);
    EXPECT_EQ(frame.height(), height);
    EXPECT_EQ(window.track().height(), twips(2385));
    // The height is held in both directions, so making the frame shorter has no effect either.
    frame.resize(frame.width(), height - 60);
    EXPECT_EQ(frame.height(), height);
}

TEST_F(MainWindowTest, ShowOnSceneBringsTheSceneWindowToTheFront) {
    QString error;
    const QString fx = dir.path(QStringLiteral("fx.eff"));
    // The project refers to the effect by its path, so the file is written before the project that
    // names it is opened.
    ASSERT_TRUE(writeEffectFile(fx, Effect(0, 5), &error));
    window.project().open(ProjectData{0, {}, {fx}});
    window.showSceneEditor();
    // Each half of the test starts with the main window in front; if the scene window is active
    // afterwards, the click raised it.
    const auto bringMainForward = [this] {
        window.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    };

    // The scene window is open but behind the main window when the box is ticked.
    bringMainForward();
    window.track().Check1->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window.view());

    bringMainForward();
    window.track().cmdPlay->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.track().player().Playing());
    EXPECT_EQ(QApplication::activeWindow(), &window.view());
}

TEST_F(MainWindowTest, EditMenuUndoesAndRedoesTheProjectsStepsByNameAndByKey) {
    auto* undo = window.findChild<QAction*>(QStringLiteral("mnuUndo"));
    auto* redo = window.findChild<QAction*>(QStringLiteral("mnuRedo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(window.findChild<QMenu*>(QStringLiteral("mnuEdit"))->title(),
              QStringLiteral("Правка"));
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить"));
    EXPECT_EQ(redo->text(), QStringLiteral("Повторить"));
    // A new project has no steps, so there is nothing to undo or redo yet.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    QString error;
    const QString fx = dir.path(QStringLiteral("fx.eff"));
    ASSERT_TRUE(writeEffectFile(fx, Effect(0, 5), &error));
    prompts.files = {fx};
    // The manager takes the path from the queued file name, and the added effect becomes the first
    // step, whose name then appears in the menu text.
    window.manager().openEffect();
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить: Добавить в менеджер"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(state.ProjectDirty);

    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.manager().List1->count(), 0);
    // Undoing the only step returns to the starting state, so the project no longer counts as
    // changed.
    EXPECT_FALSE(state.ProjectDirty);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("Повторить: Добавить в менеджер"));
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window.manager().List1->count(), 1);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    // Redo answers to two keys, Ctrl+Y above and Ctrl+Shift+Z here; the undo between them gives
    // the second key something to redo.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.manager().List1->count(), 1);
    EXPECT_EQ(state.ManagerCount, 1);

    // Saving makes this the state the project is measured against.
    prompts.files = {dir.path(QStringLiteral("p.prj"))};
    window.SaveProject();
    EXPECT_FALSE(state.ProjectDirty);
    // The step was made before the save, so undoing it now leads away from the saved state and
    // marks the project changed again.
    undo->trigger();
    EXPECT_TRUE(state.ProjectDirty);
}
