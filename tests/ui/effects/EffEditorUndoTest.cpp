/*
 * Runs three changes on a fresh 2000-frame effect and checks where the grid stands after each is
 * undone and redone. Every table row pairs a change with the blocks the two steps must select.
 * Before each step the grid is sent back to its first cell, so the step itself has to scroll and
 * select.
 */
#include "EditorFixture.h"

#include <QAction>

#include <functional>

namespace {

using Answer = Prompts::Answer;

// The changes an undo or a redo takes back or makes again far from where the grid was left: each
// brings what it changed into sight and selects it.
TEST_F(EditorTest, UndoAndRedoScrollTheChangeIntoViewAndSelectIt) {
    const struct {
        const char* name;
        std::function<void()> change;
        // Listed as first channel, last channel, first frame, last frame, while select() takes
        // row, column, row, column: select(5, 900, 7, 910) is the block {5, 7, 900, 910}.
        FrameBlock undone; // what the undo selects
        FrameBlock redone; // what the redo selects
    } table[] = {
        {"cells switched on",
         [&] {
             select(5, 900, 7, 910);
             QTest::keyClick(editor, Qt::Key_F3);
         },
         {5, 7, 900, 910},
         {5, 7, 900, 910}},
        {"frames added at the end",
         [&] { editor->AddNewFrames(50); },
         {1, 16, 2000, 2000},
         {1, 16, 2001, 2050}},
        {"frames deleted in the middle",
         [&] {
             // Ten frames go, so the redo has no block left to select and marks column 1000, where
             // old frame 1010 now stands.
             select(3, 1000, 3, 1009);
             prompts.answers.push_back(Answer::Yes);
             control("Command6")->click();
         },
         {1, 16, 1000, 1009},
         {1, 16, 1000, 1000}},
    };
    const auto expectShown = [&](const FrameBlock& b, const char* name, const char* step) {
        EXPECT_EQ(grid()->Row(), b.firstChannel) << name << ", " << step;
        EXPECT_EQ(grid()->Col(), b.firstFrame) << name << ", " << step;
        EXPECT_EQ(grid()->RowSel(), b.lastChannel) << name << ", " << step;
        EXPECT_EQ(grid()->ColSel(), b.lastFrame) << name << ", " << step;
        const QRect start = grid()->geometryOfCells().cellRect(b.firstChannel, b.firstFrame);
        // The block's first cell is enough: fifty frames may not fit the viewport.
        EXPECT_TRUE(grid()->viewport()->rect().contains(start)) << name << ", " << step;
    };
    const auto awayToTheStart = [&] {
        grid()->setSelection(1, 1, 1, 1);
        grid()->setLeftCol(1);
        grid()->setTopRow(1);
    };
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    for (const auto& row : table) {
        editor->NewEffect(1, 2000);
        row.change();
        ASSERT_TRUE(action("mnuUndo")->isEnabled()) << row.name;
        awayToTheStart();
        action("mnuUndo")->trigger();
        expectShown(row.undone, row.name, "undo");
        awayToTheStart();
        action("mnuRedo")->trigger();
        expectShown(row.redone, row.name, "redo");
    }
}

} // namespace
