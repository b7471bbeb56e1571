/*
 * Checks the arithmetic that places the windows, with plain rectangles and no window shown. The
 * functions take rectangles and sizes and return the place to use, so each expected value can be
 * worked out by hand. Rectangles are written as x, y, width, height. Where room is kept for a
 * frame, it is 16 wide and 40 high in these tables.
 */
#include "WindowPlaces.h"

#include <gtest/gtest.h>

TEST(WindowPlaces, TheMainWindowGrowsToItsChildrenAndStaysOnTheScreen) {
    const QRect design(4, 42, 734, 460);
    // The size grows to what the children need and is then cut to the screen less the frame: 870
    // on a screen 800 wide gives 800 - 16 = 784, and the left edge moves from 4 to 0. On a screen
    // 400 high, 460 becomes 400 - 40 = 360.
    const struct {
        const char* name;
        QSize needed;
        QRect screen;
        QRect expected;
    } table[] = {
        {"children that fit the design size", {600, 400}, {0, 0, 1920, 1080}, design},
        {"a wider track on a large screen", {870, 360}, {0, 0, 1920, 1080}, {4, 42, 870, 460}},
        {"too wide for the screen", {870, 360}, {0, 0, 800, 600}, {0, 42, 784, 460}},
        {"too low for the screen", {600, 400}, {0, 0, 1024, 400}, {4, 0, 734, 360}},
        {"a screen that starts elsewhere", {870, 360}, {1920, 0, 1280, 1024}, {1920, 42, 870, 460}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(mainWindowPlace(design, row.needed, row.screen), row.expected) << row.name;
    }
}

TEST(WindowPlaces, AWindowOpensBesideOrBelowTheMainWindowCoveringAsLittleAsTheScreenAllows) {
    const QSize size(535, 380);
    const QRect screen(0, 0, 1920, 1080);
    // The right side is tried first, then the left, then below. On the left x is 1300 - 535 - 16 =
    // 749. With no room at all the window goes to the right edge, 1920 - 535 - 16 = 1369, and is
    // raised if it would pass the bottom: 1080 - 380 - 40 = 660.
    const struct {
        const char* name;
        QRect frame;
        QPoint expected;
    } table[] = {
        {"room on the right", {4, 42, 870, 500}, {874, 42}},
        {"room only on the left", {1300, 42, 600, 500}, {749, 42}},
        {"room only below", {100, 42, 1720, 500}, {100, 542}},
        {"room below a main window at the screen's left edge", {0, 0, 1500, 600}, {0, 600}},
        {"no room on either side nor below", {100, 800, 1720, 250}, {1369, 660}},
        {"too low for the room below", {100, 42, 1720, 700}, {1369, 42}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(placeBeside(row.frame, size, screen), row.expected) << row.name;
    }
}

TEST(WindowPlaces, AToolWindowStaysOffItsOwnersMenuAndCloseBox) {
    const QSize size(260, 320);
    const QRect screen(0, 0, 1280, 1024);
    const int clearTop = 60; // the owner's title bar and menu
    // When it has to lie over its owner, the window goes to the right edge at 1280 - 260 - 16 =
    // 1004 and starts 60 below the owner's top. In the last row that is 760, and the height is cut
    // to 1024 - 760 - 40 = 224.
    const struct {
        const char* name;
        QRect owner;
        QRect expected;
    } table[] = {
        {"room beside the owner", {4, 20, 870, 500}, {874, 20, 260, 320}},
        {"room only below it", {0, 20, 1280, 600}, {0, 620, 260, 320}},
        {"no room off it", {0, 0, 1280, 900}, {1004, 60, 260, 320}},
        {"no room below its menu for the whole height", {0, 700, 1280, 324}, {1004, 760, 260, 224}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(placeByOwner(row.owner, clearTop, size, screen), row.expected) << row.name;
    }
}

TEST(WindowPlaces, AWindowNotFramedYetIsTakenWithTheFrameItIsAboutToGet) {
    const QRect geometry(100, 80, 600, 400);
    // Equal rectangles mean there is no frame yet, so one is added: 8 to the left, 32 above, 16 in
    // width and 40 in height. A frame that differs from the geometry is returned as it is.
    EXPECT_EQ(framedPlace(geometry, geometry), QRect(92, 48, 616, 440));
    const QRect frame(95, 55, 610, 430);
    EXPECT_EQ(framedPlace(frame, geometry), frame);
}

TEST(WindowPlaces, ARememberedPlaceIsKeptOnAScreenSmallerThanTheOneItWasLeftOn) {
    const QRect screen(0, 0, 1024, 768);
    const QSize none(0, 0);
    // The size is cut first and the place moved after it: 1800 by 1000 becomes 1008 by 728 at the
    // corner. A window of 600 left at 1500 moves to 1024 - 16 - 600 = 408. Without a reserve, one
    // of 300 goes right up to the edge, at 724.
    const struct {
        const char* name;
        QRect place;
        QSize reserve;
        QRect expected;
    } table[] = {
        {"inside the screen", {100, 80, 600, 400}, FrameReserve, {100, 80, 600, 400}},
        {"right of the screen's edge", {1500, 80, 600, 400}, FrameReserve, {408, 80, 600, 400}},
        {"above and left of it", {-300, -50, 600, 400}, FrameReserve, {0, 0, 600, 400}},
        {"larger than the screen", {200, 100, 1800, 1000}, FrameReserve, {0, 0, 1008, 728}},
        {"a child window, no frame to reserve", {900, 700, 300, 200}, none, {724, 568, 300, 200}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(keptOnScreen(row.place, screen, row.reserve), row.expected) << row.name;
    }
}
