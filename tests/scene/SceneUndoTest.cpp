#include "SceneEditor.h"

#include "FakePrompts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Answer = Prompts::Answer;

// An editor holding a scene opened from a file whose slots above the counts hold leftovers, as a
// file written elsewhere may: undoing a point must put them back, not zeros.
struct OpenedScene {
    OpenedScene() {
        Scene s;
        for (int c = 0; c < Scene::Channels; ++c) {
            for (int slot = 0; slot < SceneChannel::Slots; ++slot) {
                s.channels[c].PointX[slot] = static_cast<int16_t>(c * 10 + slot);
                s.channels[c].PointY[slot] = static_cast<int16_t>(-slot);
            }
            s.channels[c].PointCount = static_cast<uint8_t>(c);
        }
        s.channels[4].PointCount = SceneChannel::MaxPoints;
        s.PointSize = 12;
        prompts.colors = {QColor(10, 20, 30)};
        EXPECT_TRUE(editor.openSceneFile(dir.write(QStringLiteral("s.scn"), encodeScene(s))));
    }
    QByteArray bytes() const { return encodeScene(editor.scene()); }

    TempDir dir;
    FakePrompts prompts;
    SceneEditor editor{prompts};
};

} // namespace

TEST(SceneUndo, EveryEditUndoesToTheBytesBeforeAndRedoesToTheBytesAfter) {
    const struct Case {
        const char* name;
        std::function<void(SceneEditor&)> edit;
    } cases[] = {
        {"Точка канала 3",
         [](SceneEditor& e) {
             e.selectChannel(2);
             e.placePoint(QPoint(40, 50));
         }},
        {"Цвет канала 7", [](SceneEditor& e) { e.chooseChannelColor(6); }},
        {"Цвет фона", [](SceneEditor& e) { e.chooseBackgroundColor(); }},
        {"Размер точек",
         [](SceneEditor& e) {
             e.startPointSizeDrag();
             for (int size = 13; size <= 27; ++size) {
                 e.setPointSize(size, true);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedScene o;
        SceneEditor& editor = o.editor;
        const QByteArray before = o.bytes();
        const QImage surfaceBefore = editor.surface().image();
        c.edit(editor);
        const QByteArray after = o.bytes();
        ASSERT_NE(after, before);
        // One step, named as the program names the action.
        EXPECT_EQ(editor.stepCount(), 1);
        EXPECT_EQ(editor.undoText(), QString::fromUtf8(c.name));
        EXPECT_TRUE(editor.isModified());
        editor.undo();
        EXPECT_EQ(o.bytes(), before);
        EXPECT_EQ(editor.surface().image(), surfaceBefore);
        EXPECT_FALSE(editor.isModified());
        editor.redo();
        EXPECT_EQ(o.bytes(), after);
        editor.undo();
        editor.redo();
        EXPECT_EQ(o.bytes(), after);
    }
}

TEST(SceneUndo, EachDragOfTheSliderIsOneStepAndAMoveOfItsOwnAnother) {
    OpenedScene o;
    SceneEditor& editor = o.editor;
    editor.startPointSizeDrag();
    editor.setPointSize(20, true);
    editor.setPointSize(25, true);
    // A key on the slider.
    editor.setPointSize(26);
    editor.startPointSizeDrag();
    editor.setPointSize(8, true);
    EXPECT_EQ(editor.stepCount(), 3);
    editor.undo();
    EXPECT_EQ(editor.scene().PointSize, 26);
    editor.undo();
    EXPECT_EQ(editor.scene().PointSize, 25);
    editor.undo();
    EXPECT_EQ(editor.scene().PointSize, 12);
    // A drag that comes back to where it began leaves nothing to undo.
    editor.startPointSizeDrag();
    editor.setPointSize(18, true);
    editor.setPointSize(12, true);
    EXPECT_EQ(editor.currentStep(), 0);
    EXPECT_FALSE(editor.canUndo());
}

TEST(SceneUndo, NothingIsAStepWhenNothingChanges) {
    OpenedScene o;
    SceneEditor& editor = o.editor;
    // A full channel only beeps; a cancelled colour dialog or the colour already held applies
    // nothing; the grid, the lock and the selection are the window's, not the file's.
    editor.selectChannel(4);
    editor.placePoint(QPoint(1, 1));
    o.prompts.colors = {std::nullopt, QColor(toRgb(editor.scene().channels[2].BaseColor))};
    editor.chooseBackgroundColor();
    editor.chooseChannelColor(2);
    editor.toggleGrid();
    editor.toggleLock();
    EXPECT_EQ(editor.stepCount(), 0);
    EXPECT_FALSE(editor.isModified());
}

TEST(SceneUndo, TheChangedMarkFollowsTheSavedState) {
    OpenedScene o;
    SceneEditor& editor = o.editor;
    editor.placePoint(QPoint(5, 6));
    EXPECT_TRUE(editor.isModified());
    o.prompts.files = {o.dir.path(QStringLiteral("saved.scn"))};
    ASSERT_TRUE(editor.saveScene());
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
    editor.newScene();
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.stepCount(), 0);
}

// The question before a changed scene is emptied or replaced: Да saves, Нет discards, Отмена keeps
// everything; a cancelled or failed save counts as Отмена.
TEST(SceneUndo, NewAndOpenAskToSaveTheChangedScene) {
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
            SceneEditor& editor = o.editor;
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
                editor.openScene();
            } else {
                editor.newScene();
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
    o.editor.newScene();
    EXPECT_TRUE(o.prompts.messages().empty());
}
