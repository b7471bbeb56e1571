/*
 * Sends synthetic mouse, wheel, key and drag events to real CellGrid widgets and checks the
 * current cell, the selection corner, the scroll position, the signals and painted pixels. Two
 * fixtures give the grid its shapes: one huge and evenly spaced, with a colour source behind it,
 * the other two rows high and starting with no columns. Pointer and drag events go to the
 * viewport, since cell coordinates are viewport coordinates, while keys go to the grid itself.
 * Expected pixels follow from the source's colour formula, so a wrong colour means a wrong cell
 * was drawn.
 */
#include "CellGrid.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers a colour made from the cell's place and counts how many cells were asked for.
class CountingSource : public CellSource {
public:
    // The count goes up before the early return, so fixed cells are counted too.
    std::optional<QColor> background(int row, int col) const override {
        ++asked;
        if (row == 0 || col == 0) {
            return std::nullopt;
        }
        // Row 16 gives 160 and the column is wrapped at 256, so every component stays in the range
        // QColor accepts. The blue part is 100 in every coloured cell.
        return QColor(row * 10, col % 256, 100);
    }
    // Only header cells carry text, so no glyph can cover the centre pixel of a coloured cell.
    QString text(int row, int col) const override {
        return row == 0 && col > 0 ? QString::number(col) : QString();
    }
    // Mutable because the overrides that count are const.
    mutable int asked = 0;
};

// The editor's shape: 16 channel rows under a fixed header row, a fixed channel column and
// frames of 26 px.
class EditorShapedGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setRows(17);
        grid.setFixedRows(1);
        grid.setCols(32001);
        grid.setFixedCols(1);
        grid.setRowHeightsFrom(0, 16);
        grid.setRowHeight(0, 13);
        grid.setColWidthsFrom(0, 26);
        grid.setColWidth(0, 16);
        grid.setSource(&source);
        grid.resize(560, 300);
        grid.show();
    }
    // Depends on the scroll position at the time of the call, so it has to be asked again after
    // the grid scrolls and is a usable click point only for a cell in view.
    QPoint centre(int row, int col) const {
        return grid.geometryOfCells().cellRect(row, col).center();
    }
    // Grabbing renders at once, without waiting for the event loop to deliver a paint event.
    QImage shot() { return grid.viewport()->grab().toImage(); }

    // Declared before the grid, which is given its address, so it is destroyed after the grid.
    CountingSource source;
    CellGrid grid;
};

TEST_F(EditorShapedGrid, PaintsOnlyTheVisibleCellsOfAHugeGrid) {
    // Showing the grid may already have asked for cells, so the count starts again here.
    source.asked = 0;
    shot();
    // The two extra columns allow for the division remainder and the narrow fixed column. At a
    // width of 560 that is 21 + 2 = 23 columns, or at most 391 cells out of more than half a
    // million.
    const int visibleCols = grid.viewport()->width() / 26 + 2;
    EXPECT_GT(source.asked, 0);
    EXPECT_LE(source.asked, 17 * visibleCols);
}

TEST_F(EditorShapedGrid, CellsShowTheSourceColoursAndScrollWithLeftCol) {
    EXPECT_EQ(shot().pixelColor(centre(3, 2)), QColor(30, 2, 100));
    grid.setLeftCol(1000);
    EXPECT_EQ(grid.LeftCol(), 1000);
    // x = 21 is 5 px past the 16 px fixed column, so it hits the first scrolled column; y = 20 is
    // below the 13 px header.
    EXPECT_EQ(grid.cellAt(QPoint(16 + 5, 20)).col, 1000);
    EXPECT_EQ(shot().pixelColor(centre(3, 1000)), QColor(30, 1000 % 256, 100));
    // The fixed channel column stays at the left edge.
    EXPECT_EQ(grid.cellAt(QPoint(3, 20)).col, 0);
}

TEST_F(EditorShapedGrid, TheWheelScrollsTheFramesOfAGridOneScreenHigh) {
    // One notch towards the user on a vertical wheel. All rows fit, so the movement has to go to
    // the columns, whose first scrollable one is 1.
    QWheelEvent wheel(QPointF(100, 50), grid.viewport()->mapToGlobal(QPointF(100, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_GT(grid.LeftCol(), 1);
}

TEST_F(EditorShapedGrid, DraggingBackwardsSpansTheSelectionFromThePressedCell) {
    QSignalSpy pressed(&grid, &CellGrid::mousePressed);
    QSignalSpy moved(&grid, &CellGrid::mouseMoved);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centre(2, 7));
    // A move event names no button of its own; the held left button in the next argument is what
    // makes it a drag.
    QMouseEvent move(QEvent::MouseMove, centre(5, 3), grid.viewport()->mapToGlobal(centre(5, 3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);

    // The pressed cell stays current and only the corner follows the pointer, so the corner may
    // have the smaller column.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 7);
    EXPECT_EQ(grid.RowSel(), 5);
    EXPECT_EQ(grid.ColSel(), 3);
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(pressed[0][2].toInt(), 2);
    EXPECT_EQ(pressed[0][3].toInt(), 7);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][3].toInt(), 3);

    // Selected cells other than the current one are highlighted; the current one keeps its colour.
    CellGrid::Colors colors;
    // The source's blue is always 100, so a blue of 128 can only come from the highlight.
    colors.selectionBackground = QColor(0, 0, 128);
    grid.setColors(colors);
    const QImage image = shot();
    // The selection covers rows 2 to 5 and columns 3 to 7: (4, 5) lies inside it and (4, 9)
    // outside.
    EXPECT_EQ(image.pixelColor(centre(4, 5)), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(centre(2, 7)), QColor(20, 7, 100));
    EXPECT_EQ(image.pixelColor(centre(4, 9)), QColor(40, 9, 100));
}

TEST_F(EditorShapedGrid, RightPressMakesTheCellCurrentButDoesNotDrag) {
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, centre(4, 9));
    QMouseEvent move(QEvent::MouseMove, centre(6, 12), grid.viewport()->mapToGlobal(centre(6, 12)),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 9);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_EQ(grid.ColSel(), 9);
}

TEST_F(EditorShapedGrid, APressOnAFixedCellLeavesTheCurrentCell) {
    // The arguments are the current row and column, then the corner's row and column.
    grid.setSelection(3, 4, 5, 6);
    QSignalSpy pressed(&grid, &CellGrid::mousePressed);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centre(0, 2));
    EXPECT_EQ(grid.Col(), 4);
    EXPECT_EQ(grid.ColSel(), 6);
    ASSERT_EQ(pressed.size(), 1);
    // The press is still reported, with the header's row 0, although the selection did not change.
    EXPECT_EQ(pressed[0][2].toInt(), 0);
}

TEST_F(EditorShapedGrid, SettingRowOrColCollapsesTheSelectionAndShrinkingClampsIt) {
    grid.setSelection(2, 10, 8, 20);
    // Setting one coordinate pulls the whole corner onto the current cell: the corner's row goes
    // from 8 back to 2 as well.
    grid.setCol(15);
    EXPECT_EQ(grid.ColSel(), 15);
    EXPECT_EQ(grid.RowSel(), 2);
    grid.setSelection(2, 10, 8, 20);
    grid.setRow(5);
    EXPECT_EQ(grid.RowSel(), 5);
    EXPECT_EQ(grid.ColSel(), 10);

    grid.setSelection(16, 30, 16, 40);
    // 13 columns are numbered 0 to 12, so both 30 and 40 end at 12; with 9 rows, row 16 becomes 8.
    grid.setCols(13);
    grid.setRows(9);
    EXPECT_EQ(grid.Col(), 12);
    EXPECT_EQ(grid.ColSel(), 12);
    EXPECT_EQ(grid.Row(), 8);
}

TEST_F(EditorShapedGrid, ArrowKeysMoveAndShiftArrowsExtend) {
    grid.setSelection(2, 5, 2, 5);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 6);
    // With Shift only the corner moves, from (2, 6) to (3, 6) and then to (3, 7).
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 6);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 7);
    grid.setCol(1);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 1); // never onto the fixed column

    // Stepping past the right edge scrolls one frame on.
    const int lastWhole = (grid.viewport()->width() - 16) / 26;
    // With column 1 leftmost, this is the last frame shown whole: for a 560 px viewport, 544 / 26
    // = 20. The next one is cut off, so a single step has to scroll.
    grid.setCol(lastWhole);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_LT(grid.geometryOfCells().cellRect(1, lastWhole + 1).right(), grid.viewport()->width());
}

TEST_F(EditorShapedGrid, HomeEndAndPageKeysMoveTheCellAndWithShiftTheCorner) {
    // The expected state after the key; the page count is kept apart because a page's width
    // depends on the viewport.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row, col, rowSel, colSel;
        int pages = 0; // added to the columns, in screens of frames
    };
    // From (3, 500) current and the corner at (3, 500) each time; every row is in view, so the
    // page keys page through the frames.
    const Case cases[] = {
        {Qt::Key_Home, {}, 3, 1, 3, 1},
        {Qt::Key_End, {}, 3, 32000, 3, 32000},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1, 1, 1},
        {Qt::Key_End, Qt::ControlModifier, 16, 32000, 16, 32000},
        {Qt::Key_PageDown, {}, 3, 500, 3, 500, 1},
        {Qt::Key_PageUp, {}, 3, 500, 3, 500, -1},
        {Qt::Key_End, Qt::ShiftModifier, 3, 500, 3, 32000},
        {Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier, 3, 500, 1, 1},
        {Qt::Key_PageDown, Qt::ShiftModifier, 3, 500, 3, 500, 1},
    };
    for (const Case& c : cases) {
        grid.setSelection(3, 500, 3, 500);
        const int page = c.pages * grid.horizontalScrollBar()->pageStep();
        const bool extend = c.modifiers & Qt::ShiftModifier;
        QTest::keyClick(&grid, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(grid.Row(), c.row) << c.key;
        // With Shift the current cell stays and the page is added to the corner alone; without it
        // both move.
        EXPECT_EQ(grid.Col(), c.col + (extend ? 0 : page)) << c.key;
        EXPECT_EQ(grid.RowSel(), c.rowSel) << c.key;
        EXPECT_EQ(grid.ColSel(), c.colSel + page) << c.key;
        // The end that moved is the one that has to be scrolled into view.
        const int shown = extend ? grid.ColSel() : grid.Col();
        EXPECT_GE(shown, grid.LeftCol()) << c.key;
        EXPECT_LE(grid.geometryOfCells().cellRect(1, shown).right(), grid.viewport()->width());
    }
    grid.setSelection(3, 2, 3, 2);
    // A full page back from column 2 would pass the start, so it stops at the first scrollable
    // column.
    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_EQ(grid.Col(), 1); // never onto the fixed column
}

TEST_F(EditorShapedGrid, RangeSelectionTakesShiftPressesAndTheFixedLines) {
    grid.setRangeSelection(true);
    // A press on a fixed cell selects whole lines. With Shift the current cell keeps its place
    // along the pressed header and moves to the first line across it: from (3, 5), frame 9 gives
    // (1, 5) to (16, 9).
    struct Case {
        const char* what;
        int row, col; // pressed
        Qt::KeyboardModifiers modifiers;
        int selRow, selCol, selRowSel, selColSel;
    };
    // From (3, 5) current each time.
    const Case cases[] = {
        {"the corner", 0, 0, {}, 1, 1, 16, 32000},
        {"a channel", 7, 0, {}, 7, 1, 7, 32000},
        {"a frame", 0, 9, {}, 1, 9, 16, 9},
        {"shift on a channel", 7, 0, Qt::ShiftModifier, 3, 1, 7, 32000},
        {"shift on a frame", 0, 9, Qt::ShiftModifier, 1, 5, 16, 9},
        {"shift on a cell", 6, 12, Qt::ShiftModifier, 3, 5, 6, 12},
        {"a plain cell", 6, 12, {}, 6, 12, 6, 12},
    };
    for (const Case& c : cases) {
        grid.setSelection(3, 5, 3, 5);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, c.modifiers, centre(c.row, c.col));
        EXPECT_EQ(grid.Row(), c.selRow) << c.what;
        EXPECT_EQ(grid.Col(), c.selCol) << c.what;
        EXPECT_EQ(grid.RowSel(), c.selRowSel) << c.what;
        EXPECT_EQ(grid.ColSel(), c.selColSel) << c.what;
    }
    // Without it (the track) a Shift press is a press.
    grid.setRangeSelection(false);
    grid.setSelection(3, 5, 3, 5);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(6, 12));
    EXPECT_EQ(grid.RowSel(), 6);
    EXPECT_EQ(grid.Row(), 6);
}

TEST_F(EditorShapedGrid, AQuickSecondClickIsASecondPress) {
    QSignalSpy pressed(&grid, &CellGrid::mousePressed);
    // The window system hands the second press of a quick pair over as a double-click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(2, 4));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(2, 4));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(2, 4));
    // Each of the three calls counts as one press, the double-click included.
    EXPECT_EQ(pressed.size(), 3);
}

TEST_F(EditorShapedGrid, APointerHeldBeyondTheEdgeKeepsDraggingAndScrolling) {
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centre(2, 3));
    // 20 px past the right edge at the height of the pressed row, so only the column can change.
    const QPoint beyond(grid.viewport()->width() + 20, centre(2, 3).y());
    QMouseEvent move(QEvent::MouseMove, beyond, grid.viewport()->mapToGlobal(beyond), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    // Taken after the move, which may itself have shifted the corner and the scroll position.
    const int corner = grid.ColSel();
    const int left = grid.LeftCol();
    for (int i = 0; i < 10; ++i) {
        grid.dragOnBeyondEdge(); // as the drag timer does while the pointer waits there
    }
    // Each call takes the corner one column on and scrolls by one, while the pressed cell stays
    // current.
    EXPECT_EQ(grid.ColSel(), corner + 10);
    EXPECT_EQ(grid.LeftCol(), left + 10);
    EXPECT_EQ(grid.Col(), 3);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, beyond);
    grid.dragOnBeyondEdge();
    EXPECT_EQ(grid.ColSel(), corner + 10); // released: the drag is over
}

// The track's shape: a fixed label row over a row of names, columns of their own widths and no
// fixed column.
class TrackShapedGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setRows(2);
        grid.setFixedRows(1);
        grid.setCols(0);
        grid.setFixedCols(0);
        grid.resize(400, 80);
        grid.show();
    }
    CellGrid grid;
};

TEST_F(TrackShapedGrid, ColumnsOfTheirOwnWidthsWithoutAFixedColumn) {
    // Without columns even a point level with an existing row belongs to no cell.
    EXPECT_FALSE(grid.cellAt(QPoint(5, 20)).valid());
    grid.setCols(3);
    grid.setColWidth(0, 100);
    grid.setColWidth(1, 20);
    grid.setColWidth(2, 50);
    // The columns end at 100, 120 and 170 px, so 119 is the last pixel of column 1 and 171 lies
    // past them all. y = 20 falls in row 1 and y = 3 in row 0.
    EXPECT_EQ(grid.cellAt(QPoint(5, 20)), (GridGeometry::Cell{1, 0}));
    EXPECT_EQ(grid.cellAt(QPoint(119, 20)), (GridGeometry::Cell{1, 1}));
    EXPECT_EQ(grid.cellAt(QPoint(125, 3)), (GridGeometry::Cell{0, 2}));
    EXPECT_EQ(grid.cellAt(QPoint(171, 20)).col, -1);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(125, 20));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(TrackShapedGrid, DragEventsReachTheOwnerWithTheCellUnderThePointer) {
    grid.setCols(2);
    grid.setColWidth(0, 60);
    QMimeData data;
    data.setText(QStringLiteral("effect"));
    // Captured by reference, so one handler can refuse the first drag and take the second.
    bool accept = false;
    QObject::connect(&grid, &CellGrid::dragEntered, [&](QDragEnterEvent* e, int row, int col) {
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 1);
        if (accept) {
            e->acceptProposedAction();
        }
    });
    std::vector<GridGeometry::Cell> moved;
    QObject::connect(&grid, &CellGrid::dragMoved, [&](QDragMoveEvent*, int row, int col) {
        moved.push_back({row, col});
    });

    // Column 0 is 60 px wide, so x = 70 falls in column 1.
    QDragEnterEvent refused(QPoint(70, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &refused);
    // The grid does not accept on its own; the answer is left to the connected handler.
    EXPECT_FALSE(refused.isAccepted());

    accept = true;
    QDragEnterEvent taken(QPoint(70, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &taken);
    EXPECT_TRUE(taken.isAccepted());

    // Over the label row, which shows that fixed cells are reported like the others.
    QDragMoveEvent over(QPoint(10, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &over);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], (GridGeometry::Cell{0, 0}));
}

} // namespace
