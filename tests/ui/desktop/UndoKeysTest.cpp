// The undo keys on a desktop: with each window active, Ctrl+Z and Ctrl+Y move the document of
// that window, and only that one; no key is held by two shortcuts at once.
#include "EffEditor.h"
#include "Effect.h"
#include "MainWindowParts.h"
#include "View.h"
#include "frmHistory.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList shortcutWarnings;
QtMessageHandler passedOn = nullptr;

void noteShortcutWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("Ambiguous shortcut"))) {
        shortcutWarnings << text;
    }
    passedOn(type, context, text);
}

class UndoKeys : public ::testing::Test, protected MainWindowParts {
protected:
    UndoKeys() {
        shortcutWarnings.clear();
        passedOn = qInstallMessageHandler(noteShortcutWarnings);
        window.show();
    }
    ~UndoKeys() override { qInstallMessageHandler(passedOn); }
    // As a click on its title would: the window manager gives it the focus when it can.
    static void activate(QWidget* w) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << w->objectName().toStdString();
        bool active = false;
        for (int attempt = 0; attempt < 5 && !active; ++attempt) {
            w->raise();
            w->activateWindow();
            active = QTest::qWaitForWindowActive(w, 1000);
        }
        ASSERT_TRUE(active) << w->objectName().toStdString();
    }
    // The key as the user types it into the window: to the widget with the focus there.
    static void type(QWidget* w, Qt::Key key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, key, Qt::ControlModifier);
    }
};

} // namespace

TEST_F(UndoKeys, CtrlZAndCtrlYMoveTheDocumentOfTheActiveWindowAlone) {
    const QString effect = dir.write(QStringLiteral("e.eff"), encodeEffect(Effect(0, 10)));
    ASSERT_FALSE(window.project().addToManager(effect));
    window.openEffectFile(dir.write(QStringLiteral("f.eff"), encodeEffect(Effect(0, 10))));
    EffEditor* editor = window.effEditor();
    ASSERT_NE(editor, nullptr);
    editor->document().press(1, 1, true);
    window.showSceneEditor();
    View& view = window.view();
    view.document().placePoint(QPoint(10, 10));
    activate(editor);
    editor->findChild<QAction*>(QStringLiteral("mnuHistory"))->trigger();
    frmHistory* history = window.history();
    ASSERT_NE(history, nullptr);

    Document* const documents[] = {&window.project(), &editor->document(), &view.document()};
    const struct {
        const char* what;
        QWidget* window;
        Document* document;
    } cases[] = {
        {"main window", &window, &window.project()},
        {"scene editor", &view, &view.document()},
        {"effects editor", editor, &editor->document()},
        // The history window is no document: the keys there move the one it shows.
        {"history", history, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        activate(c.window);
        Document* const moved = c.document ? c.document : window.activeDocument();
        ASSERT_NE(moved, nullptr);
        type(c.window, Qt::Key_Z);
        for (Document* d : documents) {
            EXPECT_EQ(d->canUndo(), d != moved) << d->objectName().toStdString();
        }
        type(c.window, Qt::Key_Y);
        for (Document* d : documents) {
            EXPECT_TRUE(d->canUndo());
            EXPECT_FALSE(d->canRedo());
        }
    }
    EXPECT_TRUE(shortcutWarnings.isEmpty()) << shortcutWarnings.join(u'\n').toStdString();
}
