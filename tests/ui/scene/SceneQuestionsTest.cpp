#include "View.h"

#include "FakePrompts.h"
#include "MainModule.h"
#include "TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Answer = Prompts::Answer;

// The scene editor's window over a scene opened from a file, with one channel full.
struct OpenedScene {
    OpenedScene() {
        Scene s;
        for (int c = 0; c < Scene::Channels; ++c) {
            s.channels[c].PointCount = static_cast<uint8_t>(c);
        }
        s.channels[4].PointCount = SceneChannel::MaxPoints;
        s.PointSize = 12;
        view.openSceneFiles(dir.write(QStringLiteral("s.scn"), encodeScene(s)), {});
    }
    SceneDocument& editor() { return view.document(); }
    QByteArray bytes() const { return encodeScene(view.document().scene()); }
    // A press on the surface at a point of the scene (the border is two pixels wide).
    void press(QPoint at) {
        QTest::mousePress(view.findChild<QWidget*>(QStringLiteral("Picture1")), Qt::LeftButton, {},
                          at + QPoint(2, 2));
    }

    TempDir dir;
    MainModule state;
    FakePrompts prompts;
    View view{state, prompts};
};

} // namespace

TEST(SceneQuestions, NothingIsAStepWhenNothingChanges) {
    OpenedScene o;
    SceneDocument& editor = o.editor();
    // A full channel only beeps; a cancelled colour dialog or the colour already held applies
    // nothing; the grid, the lock and the selection are the window's, not the file's.
    editor.selectChannel(4);
    o.press(QPoint(1, 1));
    o.prompts.colors = {std::nullopt, QColor(toRgb(editor.scene().channels[2].BaseColor))};
    o.view.chooseBackgroundColor();
    QTest::mouseDClick(o.view.findChild<QWidget*>(QStringLiteral("Picture2_2")), Qt::LeftButton);
    editor.toggleGrid();
    editor.toggleLock();
    EXPECT_EQ(editor.stepCount(), 0);
    EXPECT_FALSE(editor.isModified());
}

TEST(SceneQuestions, TheChangedMarkFollowsTheSavedState) {
    OpenedScene o;
    SceneDocument& editor = o.editor();
    editor.placePoint(QPoint(5, 6));
    EXPECT_TRUE(editor.isModified());
    o.prompts.files = {o.dir.path(QStringLiteral("saved.scn"))};
    ASSERT_TRUE(o.view.saveScene());
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(TempDir::read(o.dir.path(QStringLiteral("saved.scn"))), o.bytes());
    editor.undo();
    EXPECT_TRUE(editor.isModified());
    editor.redo();
    EXPECT_FALSE(editor.isModified());
    editor.placePoint(QPoint(7, 8));
    EXPECT_TRUE(editor.isModified());
    // A new scene starts a fresh history, unchanged.
    o.prompts.answers = {Answer::No};
    o.view.newScene();
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.stepCount(), 0);
}

// The question before a changed scene is emptied or replaced: Да saves, Нет discards, Отмена keeps
// everything; a cancelled or failed save counts as Отмена.
TEST(SceneQuestions, NewAndOpenAskToSaveTheChangedScene) {
    const struct Case {
        const char* name;
        Answer answer;
        bool saveGiven; // the save dialog gets a path
        bool goesOn;
    } cases[] = {
        {"Да", Answer::Yes, true, true},
        {"Да, save cancelled", Answer::Yes, false, false},
        {"Нет", Answer::No, false, true},
        {"Отмена", Answer::Cancel, false, false},
    };
    for (const bool opening : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (opening ? ", open" : ", new"));
            OpenedScene o;
            SceneDocument& editor = o.editor();
            const QString other = o.dir.write(QStringLiteral("other.scn"), encodeScene(Scene()));
            editor.placePoint(QPoint(9, 9));
            const QByteArray changed = o.bytes();
            const QString saved = o.dir.path(QStringLiteral("saved.scn"));
            o.prompts.shown.clear();
            o.prompts.answers = {c.answer};
            if (c.answer == Answer::Yes) {
                o.prompts.files.push_back(c.saveGiven ? saved : QString());
            }
            o.prompts.files.push_back(other);
            if (opening) {
                o.view.openScene();
            } else {
                o.view.newScene();
            }
            ASSERT_FALSE(o.prompts.messages().empty());
            const FakePrompts::Shown question = o.prompts.messages()[0];
            EXPECT_EQ(question.text, QStringLiteral("Сохранить изменения сцены?"));
            EXPECT_EQ(question.buttons, Prompts::Buttons::YesNoCancel);
            EXPECT_EQ(TempDir::read(saved), c.saveGiven ? changed : QByteArray());
            if (c.goesOn) {
                Scene expected = *decodeScene(changed, nullptr);
                expected.clearPoints();
                EXPECT_EQ(o.bytes(), encodeScene(opening ? Scene() : expected));
                EXPECT_FALSE(editor.isModified());
            } else {
                EXPECT_EQ(o.bytes(), changed);
                EXPECT_TRUE(editor.isModified());
                EXPECT_EQ(editor.stepCount(), 1);
            }
        }
    }
    // An unchanged scene is replaced without a word.
    OpenedScene o;
    o.prompts.shown.clear();
    o.view.newScene();
    EXPECT_TRUE(o.prompts.messages().empty());
}
