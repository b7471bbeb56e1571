/*
 * Opens or restores a scene in the editor, edits it, and checks that undo and redo move between
 * exact states. States are compared as encoded bytes, which take in the unused point slots, and
 * after an undo also as the drawn surface. The step count and the modified flag are checked beside
 * them: one user action has to be one step, and undoing back to the opened file has to leave it
 * unmodified.
 */
#include "SceneDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An editor holding a scene opened from a file whose slots above the counts hold leftovers, as a
// file written elsewhere may: undoing a point must put them back, not zeros.
struct OpenedScene {
    OpenedScene() {
        Scene s;
        for (int c = 0; c < Scene::Channels; ++c) {
            for (int slot = 0; slot < SceneChannel::Slots; ++slot) {
                // Each slot gets its own pair of values, so one restored wrongly shows: channel 2,
                // slot 3 holds 23, -3.
                s.channels[c].PointX[slot] = static_cast<int16_t>(c * 10 + slot);
                s.channels[c].PointY[slot] = static_cast<int16_t>(-slot);
            }
            s.channels[c].PointCount = static_cast<uint8_t>(c);
        }
        s.channels[4].PointCount = SceneChannel::MaxPoints;
        s.PointSize = 12;
        QString error;
        // EXPECT and not ASSERT, which returns from the function and so can't be used in a
        // constructor.
        EXPECT_TRUE(editor.open(dir.write(QStringLiteral("s.scn"), encodeScene(s)), &error));
    }
    QByteArray bytes() const { return encodeScene(editor.scene()); }

    TempDir dir;
    SceneDocument editor;
};

// The colour the tests choose.
const uint32_t Chosen = toColorValue(QColor(10, 20, 30));

} // namespace

TEST(SceneUndo, EveryEditUndoesToTheBytesBeforeAndRedoesToTheBytesAfter) {
    const struct Case {
        const char* name;
        std::function<void(SceneDocument&)> edit;
    } cases[] = {
        {"Точка канала 3",
         [](SceneDocument& e) {
             // Channels count from 0 here and from 1 in the step's name. Channel 2 starts with two
             // points, so the new one goes into slot 3 over the leftover 23, -3, which undo must
             // bring back. Selecting the channel adds no step.
             e.selectChannel(2);
             e.placePoint(QPoint(40, 50));
         }},
        {"Цвет канала 7", [](SceneDocument& e) { e.setChannelColor(6, Chosen); }},
        {"Цвет фона", [](SceneDocument& e) { e.setBackgroundColor(Chosen); }},
        {"Размер точек",
         [](SceneDocument& e) {
             e.startPointSizeDrag();
             for (int size = 13; size <= 27; ++size) {
                 e.setPointSize(size, true);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedScene o;
        SceneDocument& editor = o.editor;
        const QByteArray before = o.bytes();
        const QImage surfaceBefore = editor.surface().image();
        c.edit(editor);
        const QByteArray after = o.bytes();
        // An edit that changed nothing would let the undo checks pass for no reason.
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
        // A second round, since neither undo nor redo may use up what the other needs.
        editor.undo();
        editor.redo();
        EXPECT_EQ(o.bytes(), after);
    }
}

TEST(SceneUndo, EachDragOfTheSliderIsOneStepAndAMoveOfItsOwnAnother) {
    OpenedScene o;
    SceneDocument& editor = o.editor;
    editor.startPointSizeDrag();
    editor.setPointSize(20, true);
    editor.setPointSize(25, true);
    // A key on the slider.
    editor.setPointSize(26);
    editor.startPointSizeDrag();
    editor.setPointSize(8, true);
    // The steps are 12 to 25 by the first drag, 25 to 26 by the single move and 26 to 8 by the
    // second drag.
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

TEST(SceneUndo, ANewOrOpenedSceneStartsCleanWhateverCameBefore) {
    TempDir dir;
    const QString file = dir.write(QStringLiteral("clean.scn"), encodeScene(Scene()));
    const std::function<void(SceneDocument&)> next[] = {
        [](SceneDocument& doc) { doc.newScene(); },
        [&file](SceneDocument& doc) {
            QString error;
            // A failed ASSERT leaves only this lambda; the test goes on to the check after it.
            ASSERT_TRUE(doc.open(file, &error)) << error.toStdString();
        },
    };
    for (const auto& make : next) {
        SceneDocument doc;
        QString error;
        // Restoring marks the scene as modified with no edit made, so newScene() and open() have
        // to reset that mark too.
        ASSERT_TRUE(doc.restore(encodeScene(Scene()), file, &error));
        ASSERT_TRUE(doc.isModified());
        make(doc);
        EXPECT_FALSE(doc.isModified());
    }
}
