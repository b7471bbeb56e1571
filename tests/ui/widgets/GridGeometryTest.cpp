#include "GridGeometry.h"

#include <gtest/gtest.h>

namespace {

// An editor-shaped axis: one narrow fixed column, then frames of equal width.
GridAxis frames(int count, int fixedWidth = 16, int width = 26) {
    GridAxis axis(width);
    axis.setCount(count);
    axis.setFixedCount(1);
    axis.setSize(0, fixedWidth);
    return axis;
}

TEST(GridAxis, PixelsMapToLinesWithFixedLinesStayingPut) {
    GridAxis axis = frames(100);
    axis.setFirst(5);
    struct Case {
        int pixel;
        int line;
    } cases[] = {
        {-1, -1},           {0, 0}, {15, 0}, {16, 5}, {41, 5}, {42, 6}, {16 + 26 * 94 + 25, 99},
        {16 + 26 * 95, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(axis.lineAt(c.pixel), c.line) << "pixel " << c.pixel;
    }
    EXPECT_EQ(axis.position(0), 0);
    EXPECT_EQ(axis.position(5), 16);
    EXPECT_EQ(axis.position(7), 16 + 52);
    EXPECT_LT(axis.position(4), axis.fixedExtent()); // scrolled away under the fixed column
}

TEST(GridAxis, PerLineSizesAndTheirRunningTotals) {
    GridAxis axis(10);
    axis.setCount(4);
    axis.setSize(1, 30);
    axis.setSize(3, 5);
    EXPECT_EQ(axis.start(2), 40);
    EXPECT_EQ(axis.total(), 55);
    EXPECT_EQ(axis.lineAt(39), 1);
    EXPECT_EQ(axis.lineAt(40), 2);
    EXPECT_EQ(axis.lineAt(54), 3);
    EXPECT_EQ(axis.lineAt(55), -1);

    // Growing keeps the sizes that were set and gives new lines the default; shrinking drops
    // lines at the end.
    axis.setCount(6);
    EXPECT_EQ(axis.size(1), 30);
    EXPECT_EQ(axis.size(5), 10);
    axis.setCount(2);
    EXPECT_EQ(axis.total(), 40);
}

TEST(GridAxis, TheLastScrollPositionShowsTheLastLineAtTheFarEdge) {
    GridAxis axis(10);
    axis.setCount(11); // fixed line 0 of 5 px, lines 1..10 of 10 px
    axis.setFixedCount(1);
    axis.setSize(0, 5);
    EXPECT_EQ(axis.maxFirst(45), 7);   // 40 px of room: lines 7..10
    EXPECT_EQ(axis.maxFirst(44), 8);   // 39 px: only lines 8..10 fit whole
    EXPECT_EQ(axis.maxFirst(1000), 1); // everything fits: no scrolling
    EXPECT_EQ(axis.maxFirst(3), 10);   // no room at all: the last line still can be first
}

TEST(GridAxis, LastVisibleLineCountsPartlyShownLines) {
    GridAxis axis = frames(100);
    axis.setFirst(10);
    EXPECT_EQ(axis.lastVisible(16 + 26 * 3), 12);
    EXPECT_EQ(axis.lastVisible(16 + 26 * 3 + 1), 13);
    EXPECT_EQ(axis.lastVisible(100000), 99);
    EXPECT_EQ(axis.lastVisible(16), 9); // only the fixed column fits
}

TEST(GridAxis, ScrollingToShowALineMovesAsLittleAsItCan) {
    GridAxis axis = frames(100); // 16 px fixed, then 26 px frames
    axis.setFirst(10);
    const int room = 16 + 26 * 4; // frames 10..13 whole
    EXPECT_EQ(axis.firstToShow(12, room), 10);
    EXPECT_EQ(axis.firstToShow(14, room), 11);
    EXPECT_EQ(axis.firstToShow(60, room), 57);
    EXPECT_EQ(axis.firstToShow(4, room), 4);
    EXPECT_EQ(axis.firstToShow(0, room), 10); // the fixed column needs no scrolling
    EXPECT_EQ(axis.firstToShow(14, 30), 14);  // too little room: the line itself comes first
}

TEST(GridAxis, FirstLineIsClampedToTheScrollableLines) {
    GridAxis axis = frames(10);
    axis.setFirst(0);
    EXPECT_EQ(axis.first(), 1);
    axis.setFirst(50);
    EXPECT_EQ(axis.first(), 9);
    axis.setCount(4);
    EXPECT_EQ(axis.first(), 3);
}

TEST(GridAxis, AnEmptyAxisHasNoLinesAnywhere) {
    // The track starts with no columns and no fixed column.
    GridAxis axis(64);
    axis.setCount(0);
    EXPECT_EQ(axis.lineAt(0), -1);
    EXPECT_EQ(axis.total(), 0);
    EXPECT_EQ(axis.maxFirst(300), 0);
    EXPECT_LT(axis.lastVisible(300), axis.first());
}

TEST(GridAxis, UniformSizesOverTheLongestEffect) {
    GridAxis axis = frames(32001);
    axis.setSizesFrom(1, 26);
    axis.setFirst(31990);
    EXPECT_EQ(axis.lineAt(16), 31990);
    EXPECT_EQ(axis.lineAt(16 + 26 * 10), 32000);
    EXPECT_EQ(axis.total(), 16 + 26 * 32000);
    EXPECT_EQ(axis.maxFirst(16 + 26 * 20), 32000 - 19);
}

TEST(GridGeometry, CellsAndTheirRectangles) {
    GridGeometry g;
    g.rows.setCount(17);
    g.rows.setFixedCount(1);
    g.rows.setSize(0, 13);
    g.cols = frames(101);
    g.cols.setFirst(20);
    EXPECT_EQ(g.cellAt(QPoint(16 + 26 + 3, 13 + 16 * 2 + 1)), (GridGeometry::Cell{3, 21}));
    EXPECT_EQ(g.cellAt(QPoint(2, 2)), (GridGeometry::Cell{0, 0}));
    EXPECT_FALSE(g.cellAt(QPoint(5, 13 + 16 * 16)).valid());
    EXPECT_EQ(g.cellRect(1, 20), QRect(16, 13, 26, 16));
}

} // namespace
