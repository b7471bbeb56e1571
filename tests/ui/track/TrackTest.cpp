#include "Track.h"
#include "CellGrid.h"
#include "Effect.h"
#include "FakePrompts.h"
#include "MainModule.h"
#include "Manager.h"
#include "ManagerListBox.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "RecordingScene.h"
#include "TempDir.h"
#include "TrackCells.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

class TrackTest : public ::testing::Test {
protected:
    TrackTest() { state.ProjectType = 3; }

    // Adds an effect of `frames` frames to the manager and returns its list line.
    int addEffect(const QString& name, int16_t frames) {
        QString error;
        const QString path = dir.path(name);
        EXPECT_TRUE(writeEffectFile(path, Effect(0, frames), &error));
        // The fake prompts hold this path ready for openEffect(), which would otherwise ask the
        // user for a file.
        prompts.files.push_back(path);
        manager.openEffect();
        return state.ManagerCount - 1;
    }
    // The manager's list armed on `line`, then the drag entering the grid.
    void drag(int line) {
        manager.List1->setCurrentRow(line);
        manager.arm();
        enterGrid();
    }
    // Whether the grid accepted the drag.
    bool enterGrid() {
        QMimeData mime;
        // The payload is empty: the format alone marks the drag as the manager's, and which effect
        // is meant comes from the list's selected line.
        mime.setData(QLatin1String(ManagerEntryMime), QByteArray());
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        // sendEvent() runs the handler before it returns, so the answer can be read from the event
        // right away.
        QCoreApplication::sendEvent(track.MSFlexGrid1->viewport(), &enter);
        return enter.isAccepted();
    }
    // The lengths 50, 30 and 20 add up to 100 and differ from each other, so labels, widths and
    // totals show which effect stands where.
    void dropThree() {
        drag(addEffect(QStringLiteral("fifty.eff"), 50));
        drag(addEffect(QStringLiteral("thirty.eff"), 30));
        drag(addEffect(QStringLiteral("twenty.eff"), 20));
    }
    QStringList labels() const {
        QStringList out;
        for (int c = 0; c < track.MSFlexGrid1->Cols(); ++c) {
            out << cells().text(0, c);
        }
        return out;
    }
    QStringList names() const {
        QStringList out;
        for (int c = 0; c < track.MSFlexGrid1->Cols(); ++c) {
            out << cells().text(1, c);
        }
        return out;
    }
    // These are the model's widths in twips. The grid's colWidth() is in pixels, at 15 twips each.
    std::vector<int> widthsInTwips() const {
        std::vector<int> out;
        for (const TrackColumn& c : track.model().columns()) {
            out.push_back(c.width);
        }
        return out;
    }
    const TrackCells& cells() const { return m_cells; }

    MainModule state;
    FakePrompts prompts;
    TempDir dir;
    ProjectDocument project{state};
    Manager manager{project, prompts};
    RecordingScene scene;
    TrackPlayer::SceneProvider recorder() {
        return [this]() -> SceneTarget& { return scene; };
    }
    Track track{project, prompts, manager, recorder()};

private:
    // Declared after the window because it is built from the window's model.
    TrackCells m_cells{track.model()};
};

} // namespace

TEST_F(TrackTest, DroppedEffectsJoinTheEndWithTheirRanges) {
    dropThree();
    // The first range starts at 1, each later one at the total of the effects before it: 30 frames
    // after 50 give 50-80, not 51-80.
    EXPECT_EQ(labels(), QStringList({QStringLiteral("50  (1-50)"), QStringLiteral("30  (50-80)"),
                                     QStringLiteral("20  (80-100)")}));
    EXPECT_EQ(names(), QStringList({QStringLiteral("fifty.eff"), QStringLiteral("thirty.eff"),
                                    QStringLiteral("twenty.eff")}));
    // A width is frames times zoom, and the zoom starts at 5: 50 * 5 = 250 twips, which integer
    // division turns into 16 pixels.
    EXPECT_EQ(widthsInTwips(), (std::vector<int>{250, 150, 100}));
    EXPECT_EQ(track.MSFlexGrid1->colWidth(0), 250 / 15);
    EXPECT_EQ(track.Label2->text(), QStringLiteral("100"));
    EXPECT_EQ(track.Label3->text(), QStringLiteral("twenty.eff"));
    // After a drop this label shows the place on the track; after a click it shows the frame count
    // instead.
    EXPECT_EQ(track.Label4->text(), QStringLiteral("#3"));
    EXPECT_EQ(state.TrackFrames, 100);
    EXPECT_EQ(state.TrackCount, 3);
    EXPECT_TRUE(state.ProjectDirty);
    EXPECT_EQ(track.MSFlexGrid1->Col(), 2);
    EXPECT_EQ(cells().alignment(0, 0), Qt::AlignLeft | Qt::AlignBottom);
    EXPECT_EQ(cells().alignment(1, 0), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(track.MSFlexGrid1->rowHeight(1), 750 / 15);
}

TEST_F(TrackTest, ADragCountsOnceAndOnlyFromTheArmedList) {
    const int line = addEffect(QStringLiteral("a.eff"), 10);
    manager.List1->setCurrentRow(line);
    enterGrid();
    EXPECT_EQ(state.TrackCount, 0);
    manager.arm();
    // The first entry adds the effect and disarms the list, so a second one, as when the pointer
    // leaves the grid and returns, adds nothing.
    enterGrid();
    enterGrid();
    EXPECT_EQ(state.TrackCount, 1);
    EXPECT_FALSE(state.DragArmed);
    EXPECT_FALSE(manager.List1->armed());

    // A drag from elsewhere, such as a file manager, is not the manager's entry.
    manager.arm();
    QMimeData files;
    files.setText(QStringLiteral("/tmp/x.eff"));
    QDragEnterEvent foreign(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(track.MSFlexGrid1->viewport(), &foreign);
    EXPECT_EQ(state.TrackCount, 1);
    EXPECT_TRUE(state.DragArmed);
}

TEST_F(TrackTest, ArmedWithoutASelectedLineAddsNothing) {
    addEffect(QStringLiteral("a.eff"), 10);
    // Clears the flag set up to this point, so the check below speaks only of the drag.
    project.markSaved();
    manager.List1->clearSelection();
    manager.arm();
    enterGrid();
    EXPECT_EQ(state.TrackCount, 0);
    EXPECT_FALSE(state.ProjectDirty);
    // The arming is used up even though nothing was added.
    EXPECT_FALSE(state.DragArmed);
}

TEST_F(TrackTest, TheTwoHundredFiftySixthEffectIsRefusedAndToldAfterTheDrag) {
    const int line = addEffect(QStringLiteral("a.eff"), 1);
    // The data is filled from the state before open() replaces it. The effect is listed for the
    // manager as well, so that `line` still names it afterwards; the track simply repeats its path
    // 255 times.
    ProjectData full{3, {state.ManagerPaths[1]}, {}};
    for (int k = 1; k <= 255; ++k) {
        full.trackPaths << state.ManagerPaths[1];
    }
    project.open(full);
    manager.List1->setCurrentRow(line);
    manager.arm();
    // A message box inside the drag's handler would open its modal loop inside the drag: the
    // drop is refused there and the message comes once the handler has returned.
    EXPECT_FALSE(enterGrid());
    EXPECT_TRUE(prompts.messages().empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(state.TrackCount, 255);
    EXPECT_EQ(track.MSFlexGrid1->Cols(), 255);
    EXPECT_FALSE(state.DragArmed);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
}

TEST_F(TrackTest, AFullTrackTellsOnlyOnceTheListsDragHasEnded) {
    const int line = addEffect(QStringLiteral("a.eff"), 1);
    ProjectData full{3, {state.ManagerPaths[1]}, {}};
    for (int k = 1; k <= 255; ++k) {
        full.trackPaths << state.ManagerPaths[1];
    }
    project.open(full);
    // The drag's own loop goes on after the grid refused it, handing out what was queued.
    bool refused = false;
    // Stands in for the drag's own loop, so the grid's refusal and the delivery of queued events
    // both happen while the list is still dragging.
    manager.List1->setRunDrag([&](QDrag&) {
        refused = !enterGrid();
        // A message that was merely queued by the grid would come out here, in the middle of the
        // drag. The prompts staying empty until the later round of events shows that it waits for
        // the drag's end.
        QCoreApplication::sendPostedEvents();
    });
    // Shown so that the list is laid out and the line has a rectangle the press can hit.
    manager.show();
    manager.List1->setCurrentRow(line);
    manager.arm();
    const QPoint onLine = manager.List1->visualItemRect(manager.List1->item(line)).center();
    // The press on the armed list runs the replaced drag before mousePress() returns, so `refused`
    // can be checked next.
    QTest::mousePress(manager.List1->viewport(), Qt::LeftButton, {}, onLine);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(prompts.messages().empty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("На треке уже 255 эффектов: больше добавить нельзя.")});
}

TEST_F(TrackTest, MovesKeepTheTotalAndTheMovedColumnCurrent) {
    dropThree();
    project.markSaved();
    track.MSFlexGrid1->setCol(1);
    QTest::mouseClick(track.cmdRight, Qt::LeftButton);
    EXPECT_EQ(labels(), QStringList({QStringLiteral("50  (1-50)"), QStringLiteral("20  (50-70)"),
                                     QStringLiteral("30  (70-100)")}));
    EXPECT_EQ(state.TrackNames[3], QStringLiteral("thirty.eff"));
    EXPECT_EQ(widthsInTwips(), (std::vector<int>{250, 100, 150}));
    EXPECT_EQ(state.TrackFrames, 100);
    EXPECT_EQ(track.MSFlexGrid1->Col(), 2);
    QTest::mouseClick(track.cmdLeft, Qt::LeftButton);
    EXPECT_EQ(state.TrackNames[2], QStringLiteral("thirty.eff"));
    EXPECT_EQ(track.MSFlexGrid1->Col(), 1);
    EXPECT_EQ(track.Label2->text(), QStringLiteral("100"));
    // The moved effect stays current, and the labels name it at its new place.
    EXPECT_EQ(track.Label3->text(), QStringLiteral("thirty.eff"));
    EXPECT_EQ(track.Label4->text(), QStringLiteral("30  (0:05,0-0:08,0)"));
    // Moves and deletes change the project; zoom and clicks are view state.
    EXPECT_TRUE(state.ProjectDirty);
    project.markSaved();
    track.zoom(0);
    track.clickGrid();
    EXPECT_FALSE(state.ProjectDirty);
    track.deleteEffect();
    EXPECT_TRUE(state.ProjectDirty);
}

TEST_F(TrackTest, MovesPastEitherEndChangeNothing) {
    dropThree();
    // A deliberately false total. Any recalculation would replace it with 100, so its survival
    // shows that a move past the end returns without touching the track.
    state.TrackFrames = 12345;
    track.MSFlexGrid1->setCol(0);
    track.moveLeft();
    EXPECT_EQ(track.MSFlexGrid1->Col(), 0);
    track.MSFlexGrid1->setCol(2);
    track.moveRight();
    EXPECT_EQ(state.TrackFrames, 12345);
    EXPECT_EQ(state.TrackNames[1], QStringLiteral("fifty.eff"));
    EXPECT_EQ(state.TrackNames[3], QStringLiteral("twenty.eff"));

    // A second window over its own empty state: with no column to act on, the three operations
    // must do nothing and show no message.
    MainModule empty;
    ProjectDocument d(empty);
    Manager m(d, prompts);
    Track t(d, prompts, m, recorder());
    t.moveLeft();
    t.moveRight();
    t.deleteEffect();
    EXPECT_EQ(empty.TrackCount, 0);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(TrackTest, DeleteAfterADropOrAZoomRemovesTheLastEffect) {
    dropThree();
    QTest::mouseClick(track.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(names(), QStringList({QStringLiteral("fifty.eff"), QStringLiteral("thirty.eff")}));
    EXPECT_EQ(track.Label2->text(), QStringLiteral("80"));
    // The labels name what the next delete takes: the last effect, current now.
    EXPECT_EQ(track.Label3->text(), QStringLiteral("thirty.eff"));

    track.MSFlexGrid1->setCol(0);
    track.zoom(0);
    track.deleteEffect();
    EXPECT_EQ(names(), QStringList{QStringLiteral("fifty.eff")});
    EXPECT_EQ(state.TrackPaths[2], QString());
}

TEST_F(TrackTest, DeleteOfTheCurrentColumnMovesTheRestLeft) {
    dropThree();
    track.MSFlexGrid1->setCol(0);
    track.deleteEffect();
    EXPECT_EQ(labels(), QStringList({QStringLiteral("30  (1-30)"), QStringLiteral("20  (30-50)")}));
    // After the deletion the last remaining column is current, not the one that moved into the
    // freed place.
    EXPECT_EQ(track.MSFlexGrid1->Col(), 1);
    EXPECT_FALSE(track.model().columns().empty());
}

TEST_F(TrackTest, ZoomIsHeldBetweenOneAndTwenty) {
    EXPECT_EQ(track.Label1->text(), QStringLiteral("5X"));
    QTest::mouseClick(track.Command1[0], Qt::LeftButton);
    EXPECT_EQ(track.Label1->text(), QStringLiteral(" 6X"));
    state.TrackZoom = 20;
    // The argument gives the direction: 0 raises the factor, 1 lowers it. At a limit the factor
    // stays put.
    track.zoom(0);
    EXPECT_EQ(state.TrackZoom, 20);
    EXPECT_EQ(track.Label1->text(), QStringLiteral(" 20X"));
    state.TrackZoom = 1;
    // Emptied first, so the text below proves that the label is rewritten even when the factor
    // doesn't change.
    track.Label1->clear();
    track.zoom(1);
    EXPECT_EQ(state.TrackZoom, 1);
    EXPECT_EQ(track.Label1->text(), QStringLiteral(" 1X"));
}

TEST_F(TrackTest, ColumnsAreNeverWiderThan32000Twips) {
    drag(addEffect(QStringLiteral("long.eff"), 32000));
    drag(addEffect(QStringLiteral("mid.eff"), 6400));
    // At zoom 5 the long effect would need 160000 twips and is cut to the limit, while 6400 * 5 =
    // 32000 just reaches it. Four steps down to zoom 1 bring the second one to 6400 but leave the
    // first at 32000.
    EXPECT_EQ(widthsInTwips(), (std::vector<int>{32000, 32000}));
    for (int i = 0; i < 4; ++i) {
        track.zoom(1);
    }
    EXPECT_EQ(state.TrackZoom, 1);
    EXPECT_EQ(widthsInTwips(), (std::vector<int>{32000, 6400}));
    EXPECT_EQ(track.MSFlexGrid1->colWidth(1), 6400 / 15);
    // The range ends at 38400, beyond what an int16_t holds, although each single length fits one.
    EXPECT_EQ(labels()[1], QStringLiteral("6400  (32000-38400)"));
}

TEST_F(TrackTest, ClickShowsTheNameAndFrameCount) {
    dropThree();
    track.show();
    const QRect first = track.MSFlexGrid1->geometryOfCells().cellRect(1, 0);
    QTest::mousePress(track.MSFlexGrid1->viewport(), Qt::RightButton, {}, first.center());
    EXPECT_EQ(track.Label3->text(), QStringLiteral("fifty.eff"));
    EXPECT_EQ(track.Label4->text(), QStringLiteral("50  (0:00,0-0:05,0)"));
    EXPECT_EQ(track.MSFlexGrid1->Col(), 0);
}

TEST_F(TrackTest, MissingEffectFileShowsAsMissingAndCountsNoFrames) {
    dropThree();
    QFile::remove(dir.path(QStringLiteral("thirty.eff")));
    track.zoom(0);
    EXPECT_EQ(labels(),
              QStringList({QStringLiteral("50  (1-50)"), QStringLiteral("0  (50-50) нет файла"),
                           QStringLiteral("20  (50-70)")}));
    EXPECT_TRUE(track.model().columns()[1].missing);
    EXPECT_EQ(track.model().columns()[1].width, TrackModel::MissingColumnWidth);
    EXPECT_TRUE(cells().background(1, 1).has_value());
    EXPECT_FALSE(cells().background(1, 0).has_value());
    EXPECT_EQ(state.TrackFrames, 70);
    track.MSFlexGrid1->setCol(1);
    track.clickGrid();
    EXPECT_EQ(track.Label4->text(), QStringLiteral("0  (0:05,0-0:05,0)"));
}

TEST_F(TrackTest, HeightIsFixedAndTheBoxesFollowTheRightEdge) {
    QMdiArea area;
    area.resize(1200, 800);
    MainModule s;
    ProjectDocument d(s);
    Manager m(d, prompts);
    auto* t = new Track(d, prompts, m, recorder());
    QMdiSubWindow* frame = area.addSubWindow(t);
    area.show();
    frame->show();
    const int height = t->height();
    EXPECT_EQ(height, 2385 / 15);
    // Grows the frame both ways: the width must follow and the height must not. The last box and
    // the grid's right edge keep 135 / 15 = 9 pixels from the window's edge.
    frame->resize(frame->width() + 200, frame->height() + 100);
    EXPECT_EQ(t->height(), height);
    EXPECT_EQ(t->Picture1[5]->x(), t->width() - 135 / 15);
    EXPECT_EQ(t->MSFlexGrid1->width(), t->width() - 135 / 15);
    // Far below the minimum: the width must hold at 7770 / 15 = 518 pixels.
    frame->resize(100, 50);
    EXPECT_EQ(t->height(), height);
    EXPECT_GE(t->width(), 7770 / 15);
}

TEST_F(TrackTest, AfterADropTheEarlierColumnsAreOneScrollAway) {
    track.show();
    dropThree();
    CellGrid& grid = *track.MSFlexGrid1;
    // The scroll area shows or hides its bar with the next turn of the event loop.
    QCoreApplication::sendPostedEvents();
    // After the third drop its column is the leftmost, so columns 0 and 1 lie out of view to the
    // left and the bar is the way back to them.
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
    grid.horizontalScrollBar()->setValue(0);
    EXPECT_EQ(grid.LeftCol(), 0);

    // Widened, the grid shows every column again and needs no bar.
    track.resize(track.width() + 30, track.height());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
}

TEST_F(TrackTest, AnEffectOfNoFramesHasAColumnToSeeClickAndDelete) {
    track.show();
    drag(addEffect(QStringLiteral("empty.eff"), 0));
    drag(addEffect(QStringLiteral("ten.eff"), 10));
    EXPECT_EQ(widthsInTwips(), (std::vector<int>{TrackModel::MinColumnWidth, 90}));
    EXPECT_EQ(labels()[0], QStringLiteral("0  (1-0)"));
    CellGrid& grid = *track.MSFlexGrid1;
    grid.setLeftCol(0);
    EXPECT_GE(grid.colWidth(0), 5);
    const QRect cell = grid.geometryOfCells().cellRect(1, 0);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(track.Label3->text(), QStringLiteral("empty.eff"));
    EXPECT_EQ(track.Label4->text(), QStringLiteral("0  (0:00,0-0:00,0)"));
    track.deleteEffect();
    EXPECT_EQ(names(), QStringList{QStringLiteral("ten.eff")});
}

TEST_F(TrackTest, EveryColumnTellsItsFullNameAndLabelInATooltip) {
    track.show();
    drag(addEffect(QStringLiteral("a rather long effect name.eff"), 120));
    CellGrid& grid = *track.MSFlexGrid1;
    grid.setLeftCol(0);
    for (int row : {0, 1}) {
        const QPoint at = grid.geometryOfCells().cellRect(row, 0).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid.viewport(), &help);
        EXPECT_EQ(QToolTip::text(),
                  QStringLiteral("a rather long effect name.eff\n120  (1-120)\n0:00,0-0:12,0"));
        QToolTip::hideText();
    }
}

// Effects of 50, 30 and 20 frames start at 0, 5 and 8 s of the track. Each cell's tooltip tells
// how far its effect starts from the nearest mark, and a mark is drawn on the pixel column of
// its moment, the music's offset moving both.
TEST_F(TrackTest, BeatMarksShowInTheirColumnsAndTellTheNearestInTheTooltip) {
    dropThree();
    TrackCells cells(track.model());
    struct Case {
        int offsetMs;
        QString tips[3];
        std::vector<int> marks; // in a 100-pixel cell of the 30-frame effect: 30 ms a pixel
    };
    const Case cases[] = {
        {0,
         {QStringLiteral("удар 1, -4970 мс"), QStringLiteral("удар 1, +30 мс"),
          QStringLiteral("удар 3, -100 мс")},
         {10}},
        {-1000,
         {QStringLiteral("удар 1, -3970 мс"), QStringLiteral("удар 2, +700 мс"),
          QStringLiteral("удар 3, +900 мс")},
         {70}},
        {2000,
         {QStringLiteral("удар 1, -6970 мс"), QStringLiteral("удар 1, -1970 мс"),
          QStringLiteral("удар 2, +700 мс")},
         {65, 76}},
    };
    for (const Case& c : cases) {
        cells.setMusic(nullptr, c.offsetMs, {4970, 5300, 8100});
        for (int col = 0; col < 3; ++col) {
            EXPECT_TRUE(cells.toolTip(1, col).endsWith(QStringLiteral("\nНачало: ") + c.tips[col]))
                << c.offsetMs << ' ' << cells.toolTip(1, col).toStdString();
        }
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        cells.paintBehind(painter, QRect(0, 0, 100, 40), 1, 1);
        painter.end();
        for (int x = 0; x < 100; ++x) {
            const bool marked = std::count(c.marks.begin(), c.marks.end(), x) > 0;
            EXPECT_EQ(image.pixelColor(x, 20) == TrackCells::beatColor(), marked)
                << c.offsetMs << ' ' << x;
        }
    }
    // A mark every 60 ms, two pixels apart: drawn pale, so the waveform still shows.
    std::vector<int> dense;
    for (int ms = 5000; ms < 8000; ms += 60) {
        dense.push_back(ms);
    }
    cells.setMusic(nullptr, 0, dense);
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    cells.paintBehind(painter, QRect(0, 0, 100, 40), 1, 1);
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 20), TrackCells::crowdedBeatColor());
    EXPECT_EQ(image.pixelColor(3, 20), QColor(Qt::white));

    cells.setMusic(nullptr, 0, {});
    EXPECT_EQ(cells.toolTip(1, 1), QStringLiteral("thirty.eff\n30  (50-80)\n0:05,0-0:08,0"));
}

// The arrows move the current column, and the labels follow it: the delete button then takes the
// effect they name.
TEST_F(TrackTest, TheLabelsFollowTheKeysAndDeleteTakesTheEffectTheyName) {
    dropThree();
    track.show();
    CellGrid& grid = *track.MSFlexGrid1;
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(track.Label3->text(), QStringLiteral("fifty.eff"));
    EXPECT_EQ(track.Label4->text(), QStringLiteral("50  (0:00,0-0:05,0)"));
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(track.Label3->text(), QStringLiteral("thirty.eff"));
    EXPECT_EQ(track.Label4->text(), QStringLiteral("30  (0:05,0-0:08,0)"));
    QTest::mouseClick(track.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(names(), QStringList({QStringLiteral("fifty.eff"), QStringLiteral("twenty.eff")}));
}

// Pressed on its name and dragged, a column goes before the column under the pointer as one
// step, and stays selected; past the last column it goes to the end. A press that slips by a
// pixel or two is a click.
TEST_F(TrackTest, AColumnDraggedAlongTheTrackGoesBeforeTheColumnUnderThePointer) {
    dropThree();
    for (int i = 0; i < 15; ++i) {
        track.zoom(0);
    }
    track.show();
    CellGrid& grid = *track.MSFlexGrid1;
    grid.setLeftCol(0);
    QWidget* viewport = grid.viewport();
    const auto nameOf = [&](int c) { return grid.geometryOfCells().cellRect(1, c).center(); };
    const auto dragFromTo = [&](QPoint from, QPoint to) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        const QWidget* line = viewport->findChild<QWidget*>(QStringLiteral("dropLine"));
        const bool shown = line && line->isVisibleTo(viewport) &&
                           viewport->grab().toImage().pixelColor(line->geometry().center()) ==
                               viewport->palette().color(QPalette::Highlight);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        return shown;
    };
    const int steps = project.currentStep();

    EXPECT_TRUE(dragFromTo(nameOf(0), nameOf(2)));
    EXPECT_EQ(names(), QStringList({QStringLiteral("thirty.eff"), QStringLiteral("fifty.eff"),
                                    QStringLiteral("twenty.eff")}));
    EXPECT_EQ(labels(), QStringList({QStringLiteral("30  (1-30)"), QStringLiteral("50  (30-80)"),
                                     QStringLiteral("20  (80-100)")}));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(track.Label3->text(), QStringLiteral("fifty.eff"));
    EXPECT_EQ(project.currentStep(), steps + 1);
    EXPECT_EQ(project.stepText(steps), QStringLiteral("Переместить эффект"));
    project.undo();
    EXPECT_EQ(names(), QStringList({QStringLiteral("fifty.eff"), QStringLiteral("thirty.eff"),
                                    QStringLiteral("twenty.eff")}));

    const QRect last = grid.geometryOfCells().cellRect(1, 2);
    ASSERT_LT(last.right() + 30, viewport->width());
    dragFromTo(nameOf(0), QPoint(last.right() + 30, last.center().y()));
    EXPECT_EQ(names(), QStringList({QStringLiteral("thirty.eff"), QStringLiteral("twenty.eff"),
                                    QStringLiteral("fifty.eff")}));
    EXPECT_EQ(grid.Col(), 2);

    // Dropped on itself or on the one after it, and a slip of the hand: nothing moves.
    const int before = project.currentStep();
    dragFromTo(nameOf(1) - QPoint(8, 0), nameOf(1) + QPoint(8, 0));
    dragFromTo(nameOf(0), nameOf(1));
    dragFromTo(nameOf(2), nameOf(2) + QPoint(2, 0));
    EXPECT_EQ(names(), QStringList({QStringLiteral("thirty.eff"), QStringLiteral("twenty.eff"),
                                    QStringLiteral("fifty.eff")}));
    EXPECT_EQ(project.currentStep(), before);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(track.Label3->text(), QStringLiteral("fifty.eff"));
}
