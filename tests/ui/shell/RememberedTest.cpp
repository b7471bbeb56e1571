// What the program keeps of the user's habits between runs: the recent files in the «Файл»
// menus and the places the user moved the windows to.
#include "EffEditor.h"
#include "Effect.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "Scene.h"
#include "SettingsSandbox.h"
#include "TempDir.h"
#include "View.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test builds one or two main windows over the same members. A second start() plays the next
// run of the program: the first window is destroyed before it, so the new one can only show what
// was kept outside the window. The windows are locals of the test bodies and are gone before the
// members they were built on.
class RememberedTest : public ::testing::Test {
protected:
    // The show-modal function is replaced by one that does nothing, so a dialog opened on the way
    // returns at once instead of holding the test up.
    std::unique_ptr<MDIForm1> start() {
        auto window = std::make_unique<MDIForm1>(state, prompts, port, registry);
        window->setShowModal([](QDialog&) {});
        return window;
    }
    // Looks the menu up by object name, so the same helper serves the main window, the effects
    // editor and the scene editor. The result is null when the window has no such menu.
    static QMenu* fileMenu(QWidget& window) {
        return window.findChild<QMenu*>(QStringLiteral("mnuFile"));
    }
    // The recent entries as the menu shows them when it opens.
    static QList<QAction*> recent(QMenu* menu) {
        // The signal is sent by hand so that the entries are brought up to date without a menu on
        // the screen. Call recent() again after any change: a list taken earlier still holds the
        // old actions.
        emit menu->aboutToShow();
        QList<QAction*> out;
        for (QAction* a : menu->actions()) {
            // A separator may carry the same name prefix, and counting it would spoil the sizes
            // the tests compare.
            if (a->objectName().startsWith(QStringLiteral("mnuRecent")) && !a->isSeparator()) {
                out << a;
            }
        }
        return out;
    }
    QString project(const QString& name) {
        QString error;
        const QString path = dir.path(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(saveProjectFile(path, ProjectData{2, {}, {}}, &error));
        return path;
    }

    SettingsSandbox sandbox;
    MainModule state;
    FakePrompts prompts;
    RecordingPortIo port;
    NoRegistry registry;
    TempDir dir;
};

} // namespace

TEST_F(RememberedTest, OpenedProjectsAreListedNewestFirstAndAGoneOneIsGreyedAndTakenOff) {
    const QString first = project("first.prj");
    const QString second = project("second.prj");
    {
        auto window = start();
        ASSERT_TRUE(window->openProjectFile(first));
        ASSERT_TRUE(window->openProjectFile(second));
    }
    // The first window died at the end of the block above, so both entries come from what it left
    // behind. The project opened last stands first: second, then first.
    auto window = start();
    ASSERT_NE(fileMenu(*window), nullptr);
    QList<QAction*> entries = recent(fileMenu(*window));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->text().endsWith(second));
    EXPECT_TRUE(entries[1]->text().endsWith(first));
    // The kind of action tells the two states apart: an entry whose file exists is a plain
    // QAction, one whose file is gone is a QWidgetAction.
    EXPECT_EQ(qobject_cast<QWidgetAction*>(entries[0]), nullptr);

    // Choosing an entry opens it and moves it to the head, so the order turns from second, first
    // into first, second.
    entries[1]->trigger();
    EXPECT_EQ(state.ProjectType, 2);
    EXPECT_TRUE(recent(fileMenu(*window))[0]->text().endsWith(first));

    // The file goes while the window is open. The next opening of the menu notices it, and the
    // entry keeps its place until it is chosen.
    QFile::remove(second);
    entries = recent(fileMenu(*window));
    ASSERT_EQ(entries.size(), 2);
    ASSERT_NE(qobject_cast<QWidgetAction*>(entries[1]), nullptr) << "shown greyed";
    // Choosing the greyed entry gives one message naming the file and drops the entry, so the list
    // shrinks from two to one.
    entries[1]->trigger();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.contains(second));
    entries = recent(fileMenu(*window));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0]->text().endsWith(first));
}

TEST_F(RememberedTest, SavedAndOpenedEffectsAreListedInTheEffectsEditor) {
    QString error;
    const QString path = dir.path("run.eff");
    ASSERT_TRUE(writeEffectFile(path, Effect(3, 4), &error));
    auto window = start();
    window->openEffectFile(path);
    EffEditor* editor = window->effEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(fileMenu(*editor), nullptr);
    const QList<QAction*> entries = recent(fileMenu(*editor));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0]->text().endsWith(path));
    EXPECT_TRUE(recent(fileMenu(*window)).isEmpty()) << "effects are not projects";
}

TEST_F(RememberedTest, OpenedScenesAreListedInTheSceneEditor) {
    QString error;
    const QString path = dir.path("hall.scn");
    ASSERT_TRUE(writeSceneFile(path, Scene(), &error));
    auto window = start();
    window->view().openSceneFiles(path, {});
    const QList<QAction*> entries = recent(fileMenu(window->view()));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0]->text().endsWith(path));
}

TEST_F(RememberedTest, AMovedWindowComesBackWhereTheUserLeftItAndAnUnmovedOneAtItsFirstPlace) {
    QRect first;
    QRect moved;
    {
        auto window = start();
        window->show();
        first = window->geometry();
        window->showEffectsEditor();
        // Only the editor is moved, by 37 and 21 pixels with its size unchanged, so the second run
        // must restore its place and leave the main window at its first one.
        moved = window->effEditor()->geometry().translated(37, 21);
        window->effEditor()->setGeometry(moved);
        window->close();
    }
    auto window = start();
    window->show();
    EXPECT_EQ(window->geometry(), first);
    window->showEffectsEditor();
    EXPECT_EQ(window->effEditor()->geometry(), moved);
}

TEST_F(RememberedTest, NamesWithAnAmpersandShowAsTheyAreAndAGoneOneShowsNoMnemonic) {
    const QString kept = project("rock&roll.prj");
    const QString gone = project("salt&pepper.prj");
    auto window = start();
    ASSERT_TRUE(window->openProjectFile(kept));
    ASSERT_TRUE(window->openProjectFile(gone));
    QFile::remove(gone);
    QMenu* menu = fileMenu(*window);
    const QList<QAction*> entries = recent(menu);
    ASSERT_EQ(entries.size(), 2);
    // The kept project was opened first and so stands second. In a menu text a single ampersand
    // marks the shortcut letter and a doubled one is drawn as one, so the digit takes the single
    // mark and the name's own is doubled.
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 ") + QString(kept).replace(u'&', "&&"));
    auto* missing = qobject_cast<QWidgetAction*>(entries[0]);
    ASSERT_NE(missing, nullptr);
    // The menu is really popped up here, before the label that draws the missing entry is looked
    // for among its children.
    menu->popup(QPoint(0, 0));
    auto* label = menu->findChild<QLabel*>(QStringLiteral("lblMissing"));
    ASSERT_NE(label, nullptr);
    // The label gets the path with its ampersand undoubled and no mark before the digit. Plain
    // text keeps a file name from being read as markup.
    EXPECT_EQ(label->text(), QStringLiteral("1 ") + gone);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    menu->close();
}
