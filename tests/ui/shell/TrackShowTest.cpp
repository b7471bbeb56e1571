#include "BeatMarks.h"
#include "CellGrid.h"
#include "Eventually.h"
#include "Indicators.h"
#include "MainWindowParts.h"
#include "MusicDocument.h"
#include "MusicPlayer.h"
#include "ProjectDocument.h"
#include "ShowMusic.h"
#include "Track.h"
#include "TrackCells.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The main window with a copy of the demo show open, its music and beat marks with it, at the
// track's own zoom.
class TrackShowTest : public ::testing::Test, protected MainWindowParts {
protected:
    TrackShowTest() {
        const QDir demo(QStringLiteral(LUMIVOR_EXAMPLES "/controller16"));
        for (const QString& name : demo.entryList(QDir::Files)) {
            QFile::copy(demo.filePath(name), dir.path(name));
        }
        EXPECT_TRUE(window.openProjectFile(dir.path(QStringLiteral("demo.prj"))))
            << prompts.messageTexts().join(u'\n').toStdString();
        track().show();
    }
    Track& track() { return window.track(); }
    CellGrid& grid() { return *track().MSFlexGrid1; }
    QWidget* viewport() { return grid().viewport(); }
    const TrackModel& model() { return track().model(); }
    // The middle of column c's name, scrolled into view.
    QPoint nameOf(int c) {
        grid().scrollToShow(1, c);
        return grid().geometryOfCells().cellRect(1, c).center();
    }
    // The viewport pixel where column c draws the mark at music time `ms` (the demo's music
    // starts with frame 1).
    int markX(int c, int ms) {
        const QRect cell = grid().geometryOfCells().cellRect(1, c);
        const std::vector<int> x = beatColumns({ms}, 0, model().firstFrameOf(c) - 1,
                                               model().columns()[c].frames, cell.width());
        return x.empty() ? -1000 : cell.left() + x.front();
    }
    // A move with the button held, sent straight to the grid: also beyond its edges.
    void dragTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport(), &move);
    }
    bool markDrawnAt(int x) {
        const QImage image = viewport()->grab().toImage();
        // Below the names' text, which is drawn over the marks.
        const int y = grid().geometryOfCells().cellRect(1, 0).bottom() - 3;
        return image.pixelColor(x, y) == TrackCells::beatColor();
    }
    const std::vector<int>& beats() { return window.music().beats(); }
    ProjectDocument& project() { return window.project(); }
};

} // namespace

// At the demo's zoom the marks crowd into a pale band: a click anywhere on a name selects its
// effect, and no mark moves, however the hand slips.
TEST_F(TrackShowTest, AClickOnANameSelectsItsEffectAndMovesNoBeat) {
    ASSERT_EQ(state.TrackZoom, 5);
    ASSERT_GT(beats().size(), 10u);
    const std::vector<int> before = beats();
    const int steps = project().currentStep();
    for (const int c : {1, 3, 6, 9}) {
        const QPoint at = nameOf(c);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(grid().Col(), c);
        EXPECT_EQ(track().Label3->text(), state.TrackNames[c + 1]);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, at + QPoint(1, 0));
        QTest::mouseMove(viewport(), at + QPoint(4, 0));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at + QPoint(4, 0));
        EXPECT_EQ(grid().Col(), c);
    }
    EXPECT_EQ(beats(), before);
    EXPECT_EQ(project().currentStep(), steps);
    EXPECT_FALSE(state.ProjectDirty);
}

// Zoomed in until the marks stand apart, a mark taken by its line follows the pointer, is held
// at the track's first and last frame, and is moved when let go away from where it was taken.
TEST_F(TrackShowTest, ADrawnMarkDraggedFollowsThePointerAndStopsAtTheTracksEdges) {
    for (int i = 0; i < 15; ++i) {
        track().Command1[0]->click();
    }
    ASSERT_EQ(state.TrackZoom, 20);
    const int first = beats().front();
    const int x = markX(0, first);
    ASSERT_TRUE(markDrawnAt(x));
    const int y = nameOf(0).y();
    const int steps = project().currentStep();

    // Let go where it was taken: nothing changes.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(x + 1, y));
    QTest::mouseMove(viewport(), QPoint(x + 14, y));
    QTest::mouseMove(viewport(), QPoint(x + 1, y));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(x + 1, y));
    EXPECT_EQ(beats().front(), first);
    EXPECT_EQ(project().currentStep(), steps);

    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(x + 1, y));
    const QRect cell = grid().geometryOfCells().cellRect(1, 0);
    const int to = x + 14;
    QTest::mouseMove(viewport(), QPoint(to, y));
    const int ms = int(std::lround(trackMsAtColumn(0, model().columns()[0].frames, cell.width(),
                                                   to - cell.left()) /
                                   10.0)) *
                   10;
    EXPECT_TRUE(markDrawnAt(markX(0, ms))) << "the mark follows the pointer";
    EXPECT_FALSE(markDrawnAt(x)) << "and has left its place";
    EXPECT_EQ(beats().front(), first) << "the project's marks change only when it is let go";
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(to, y));
    EXPECT_EQ(std::count(beats().begin(), beats().end(), first), 0);
    EXPECT_EQ(std::count(beats().begin(), beats().end(), ms), 1);
    EXPECT_EQ(project().stepText(project().currentStep() - 1), QStringLiteral("Сдвинуть удар"));
    project().undo();
    EXPECT_EQ(beats().front(), first);

    // Before frame 1 it stops at the track's start.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(x, y));
    dragTo(QPoint(x - 20, y));
    dragTo(QPoint(-40, y));
    EXPECT_TRUE(markDrawnAt(cell.left() + 1));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(-40, y));
    EXPECT_EQ(beats().front(), 0);
    project().undo();

    // Past the last frame it stops at the track's end: on its last 10 ms.
    const int last = int(model().columns().size()) - 1;
    nameOf(last);
    const int lastStart = (model().firstFrameOf(last) - 1) * 100;
    const int end = state.TrackFrames * 100;
    auto inLast = std::find_if(beats().rbegin(), beats().rend(),
                               [&](int b) { return b >= lastStart && b < end - 500; });
    ASSERT_NE(inLast, beats().rend());
    const int taken = *inLast;
    const int lastX = markX(last, taken);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(lastX, y));
    dragTo(QPoint(lastX + 20, y));
    dragTo(QPoint(viewport()->width() + 50, y));
    const int edge = (end - 1) / 10 * 10;
    EXPECT_TRUE(markDrawnAt(
        std::min(markX(last, edge), grid().geometryOfCells().cellRect(1, last).right() - 1)));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(viewport()->width() + 50, y));
    EXPECT_EQ(std::count(beats().begin(), beats().end(), edge), 1);
    EXPECT_EQ(std::count(beats().begin(), beats().end(), taken), 0);
}

// «Воспроизвести с выбранного» and a double click play from the effect chosen by a click; with
// «Зациклить часть» the run chosen with Shift comes round again, the music back with it.
TEST_F(TrackShowTest, PlayFromTheSelectedEffectAndLoopARunWithTheMusic) {
    MusicPlayer& music = track().m_music->player();
    ASSERT_TRUE(music.hasMusic());
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, nameOf(3));
    const int from = model().firstFrameOf(3);
    track().cmdPlayFrom->click();
    ASSERT_TRUE(track().player().Playing());
    track().player().tick();
    EXPECT_EQ(track().player().FramesShown(), from);
    EXPECT_EQ(track().Label2->text(), counterText(from, state.TrackFrames));
    EXPECT_EQ(track().Label2->toolTip(),
              QStringLiteral("Время: %1 из %2")
                  .arg(trackTimeText(from - 1), trackTimeText(state.TrackFrames)));
    // The music starts at the same moment of the song.
    ASSERT_EVENTUALLY(music.isPlaying(), 10000);
    EXPECT_LT(std::abs(music.position() - (from - 1) * 100), 200) << music.position();

    // Shift+click spreads the choice to column 4; looped, the run's last frame is followed by
    // its first.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, nameOf(4));
    EXPECT_EQ(model().run(), std::make_pair(3, 4));
    track().chkLoop->click();
    track().cmdPlay->click();
    EXPECT_FALSE(track().player().Playing());
    track().cmdPlay->click();
    const int to = model().lastFrameOf(4);
    std::vector<int> shown;
    for (int f = from; f <= to + 2; ++f) {
        track().player().tick();
        shown.push_back(track().player().FramesShown());
    }
    EXPECT_EQ(shown.front(), from);
    EXPECT_EQ(shown[size_t(to - from)], to);
    EXPECT_EQ(shown[size_t(to - from + 1)], from);
    EXPECT_EQ(shown.back(), from + 1);
    ASSERT_EVENTUALLY(std::abs(music.position() - from * 100) < 200, 2000);

    // A double click on a name plays from there, whatever played before.
    track().chkLoop->click();
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, nameOf(1));
    ASSERT_TRUE(track().player().Playing());
    track().player().tick();
    EXPECT_EQ(track().player().FramesShown(), model().firstFrameOf(1));
    track().cmdPlay->click();
    EXPECT_FALSE(track().player().Playing());
}

// The track's length in minutes and seconds in the status line; after «Новый проект» nothing of
// the last project is named under the track.
TEST_F(TrackShowTest, TheStatusLineGivesTheLengthAndANewProjectEmptiesThePanel) {
    const int seconds = state.TrackFrames / 10;
    EXPECT_EQ(
        window.lblTrackLength->text(),
        QStringLiteral("Трек %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, nameOf(2));
    EXPECT_FALSE(track().Label3->text().isEmpty());
    window.NewProject(3);
    EXPECT_EQ(track().Label3->text(), QString());
    EXPECT_EQ(track().Label4->text(), QString());
    EXPECT_EQ(window.lblTrackLength->text(), QStringLiteral("Трек 0:00"));
}
