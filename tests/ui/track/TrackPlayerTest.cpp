#include "TrackPlayer.h"
#include "Effect.h"
#include "FakePrompts.h"
#include "MainModule.h"
#include "Manager.h"
#include "ProjectDocument.h"
#include "RecordingScene.h"
#include "TempDir.h"
#include "Track.h"
#include "TrackFixture.h"
#include "View.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Where a frame came from: the effect's position when it was laid on the track, and its frame.
using Mark = std::pair<int, int>;

// Effect files laid on the track through the project. Channel 1 of every frame carries the
// effect's number, channel 2 the frame's, so each frame shown tells where it came from.
class TrackPlayerTest : public ::testing::Test {
protected:
    QString addEffect(int16_t frames) {
        const int number = state.TrackCount + 1;
        Effect e(3, frames);
        for (int f = 1; f <= frames; ++f) {
            e.setValue(1, f, static_cast<uint8_t>(number));
            e.setValue(2, f, static_cast<uint8_t>(f));
        }
        QString error;
        const QString path = dir.path(QStringLiteral("e%1.eff").arg(number));
        EXPECT_TRUE(writeEffectFile(path, e, &error)) << error.toStdString();
        addPath(path, frames);
        return path;
    }
    void addPath(const QString& path, int frames) { t.addToTrack(path, frames); }
    Mark shown() const { return {player.SceneLevels()[0], player.SceneLevels()[1]}; }
    // Ticks until the player stops, collecting what each tick showed.
    std::vector<Mark> playToTheEnd() {
        std::vector<Mark> marks;
        player.start();
        while (player.Playing() && marks.size() < 100) {
            const int32_t before = player.FramesShown();
            player.tick();
            if (player.FramesShown() != before) {
                marks.push_back(shown());
            }
        }
        return marks;
    }

    TrackFixture t;
    MainModule& state = t.state;
    ProjectDocument& project = t.project;
    TempDir& dir = t.dir;
    FakePrompts prompts;
    QTimer timer;
    RecordingScene scene;
    // Built from the members above, so it must stay declared after them: members are constructed
    // in order of declaration and destroyed in reverse.
    TrackPlayer player{state, prompts, timer, [this]() -> SceneTarget& { return scene; }};
};

TEST_F(TrackPlayerTest, PlaysEffectsInTrackOrderOneFramePerTickThenStops) {
    addEffect(3);
    addEffect(2);
    player.start();
    EXPECT_TRUE(player.Playing());
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);

    // The counter runs over the whole track: frame 1 of effect 2 follows the 3 frames of effect 1
    // and so is 4 of 5.
    const std::vector<std::pair<Mark, QString>> expected = {
        {{1, 1}, " 1/ 5"}, {{1, 2}, " 2/ 5"}, {{1, 3}, " 3/ 5"},
        {{2, 1}, " 4/ 5"}, {{2, 2}, " 5/ 5"},
    };
    for (const auto& [mark, counter] : expected) {
        player.tick();
        EXPECT_EQ(shown(), mark);
        EXPECT_EQ(player.EffectIndex(), mark.first);
        EXPECT_EQ(player.FramePos(), mark.second);
        EXPECT_EQ(player.counterText(), counter);
    }

    // Created after the five frames, so it counts only what the sixth tick emits. That tick stops
    // the player and resets FramePos(), while the counter and the levels keep the last frame.
    QSignalSpy frames(&player, &TrackPlayer::frameShown);
    player.tick();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(player.FramePos(), 0);
    EXPECT_EQ(frames.count(), 0);
    EXPECT_EQ(player.counterText(), QStringLiteral(" 5/ 5"));
    EXPECT_EQ(shown(), Mark(2, 2));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(TrackPlayerTest, EffectsWithoutFramesTakeNoTick) {
    struct Case {
        const char* name;
        std::vector<int16_t> lengths;
        std::vector<Mark> marks;
    };
    // An empty effect still occupies its place: with lengths 2, 0, 1 the marks go from (1, 2)
    // straight to (3, 1).
    const Case cases[] = {
        {"in the middle", {2, 0, 1}, {{1, 1}, {1, 2}, {3, 1}}},
        {"first", {0, 2}, {{2, 1}, {2, 2}}},
        {"last", {1, 0}, {{1, 1}}},
        {"all", {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place empties the track while the player goes on using the same object.
        // TrackCount is 0 again, so numbering restarts at 1 and the files of the previous case are
        // overwritten.
        state = MainModule();
        for (int16_t n : c.lengths) {
            addEffect(n);
        }
        EXPECT_EQ(playToTheEnd(), c.marks);
        EXPECT_FALSE(player.Playing());
        // The count starts over with each start(): the second case expects 2, not 3 + 2.
        EXPECT_EQ(player.FramesShown(), static_cast<int32_t>(c.marks.size()));
    }
}

TEST_F(TrackPlayerTest, StartingAgainBeginsAtTheFirstFrameOfTheFirstEffect) {
    addEffect(2);
    addEffect(2);
    player.start();
    // Three ticks use up the two frames of the first effect and one of the second, so the stop
    // comes in the middle of the track.
    for (int i = 0; i < 3; ++i) {
        player.tick();
    }
    ASSERT_EQ(shown(), Mark(2, 1));
    player.toggle();
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.FramePos(), 0);
    // A tick still queued when the player stopped shows nothing.
    player.tick();
    EXPECT_EQ(shown(), Mark(2, 1));

    player.toggle();
    player.tick();
    EXPECT_EQ(shown(), Mark(1, 1));
    EXPECT_EQ(player.EffectIndex(), 1);
    EXPECT_EQ(player.counterText(), QStringLiteral(" 1/ 4"));
}

TEST_F(TrackPlayerTest, ChangesOfTheTrackTakeEffectAtTheNextEffect) {
    addEffect(2); // A
    addEffect(2); // B
    addEffect(2); // C
    player.start();
    for (int i = 0; i < 3; ++i) {
        player.tick();
    }
    ASSERT_EQ(shown(), Mark(2, 1));

    // Deleting B while it plays: the frames of B already loaded are still shown, against the
    // new total; then position 3 is past the end of the shorter track.
    project.setCurrent(1);
    ASSERT_TRUE(project.deleteCurrent());
    player.tick();
    EXPECT_EQ(shown(), Mark(2, 2));
    EXPECT_EQ(player.counterText(), QStringLiteral(" 4/ 4"));
    player.tick();
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(shown(), Mark(2, 2));
}

TEST_F(TrackPlayerTest, AnEffectAddedWhileTheLastPlaysIsPlayedNext) {
    addEffect(1);
    player.start();
    player.tick();
    // The end of the track is decided by the tick after the last frame, not by the one that shows
    // it, so an effect appended between the two is still found.
    addEffect(1);
    player.tick();
    EXPECT_TRUE(player.Playing());
    EXPECT_EQ(shown(), Mark(2, 1));
}

TEST_F(TrackPlayerTest, TheSceneGetsExactlyWhatTheBoxesShow) {
    Effect e(3, 1);
    for (int c = 1; c <= 16; ++c) {
        e.setValue(c, 1, static_cast<uint8_t>(16 - c)); // 15 down to 0
    }
    QString error;
    const QString path = dir.path(QStringLiteral("levels.eff"));
    ASSERT_TRUE(writeEffectFile(path, e, &error));
    addPath(path, 1);
    addEffect(1);

    QSignalSpy wanted(&player, &TrackPlayer::sceneWanted);
    player.start();
    player.tick();
    EXPECT_TRUE(scene.frames.empty()) << "no scene while the box is cleared";
    EXPECT_EQ(wanted.count(), 0);

    // Ticking the box asks for the scene at once, but a frame reaches it only with the next tick,
    // which here belongs to the second effect.
    player.setShowOnScene(true);
    EXPECT_EQ(wanted.count(), 1);
    player.tick();
    ASSERT_EQ(scene.frames.size(), 1u);
    EXPECT_EQ(scene.frames[0], player.SceneLevels());
    EXPECT_EQ(shown(), Mark(2, 1));

    // Back to the levels effect: channel 1 first, 15 is light grey, 0 black.
    player.stop();
    player.start();
    EXPECT_EQ(wanted.count(), 2) << "a start with the box ticked brings the scene up";
    player.tick();
    ASSERT_EQ(scene.frames.size(), 2u);
    const std::array<QColor, 16> boxes = player.boxColours();
    for (int c = 0; c < 16; ++c) {
        // Level v is drawn as the grey 16 * v: channel 1 holds 15 and gives 240, channel 16 holds
        // 0 and gives black.
        const int v = 15 - c;
        EXPECT_EQ(scene.frames[1][c], v);
        EXPECT_EQ(boxes[c], QColor(16 * v, 16 * v, 16 * v)) << c;
    }
    EXPECT_EQ(boxes[0], QColor(240, 240, 240));
    EXPECT_EQ(boxes[15], QColor(Qt::black));
}

TEST_F(TrackPlayerTest, AnEmptyTrackStopsAtOnceShowingNothing) {
    QSignalSpy playing(&player, &TrackPlayer::playingChanged);
    QSignalSpy frames(&player, &TrackPlayer::frameShown);
    player.start();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(timer.isActive());
    // One signal carrying false: an empty track is never announced as playing.
    ASSERT_EQ(playing.count(), 1);
    EXPECT_FALSE(playing[0][0].toBool());
    player.tick();
    EXPECT_EQ(frames.count(), 0);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(TrackPlayerTest, AnUnreadableEffectStopsThePlayerNamingTheFile) {
    addEffect(1);
    const QString gone = addEffect(3);
    addEffect(1);
    QFile::remove(gone);
    player.start();
    player.tick();
    player.tick();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(shown(), Mark(1, 1)) << "nothing stale is shown for the missing effect";
    const QStringList texts = prompts.messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("№2"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(gone)) << texts[0].toStdString();
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));

    // The same file first on the track: the start itself refuses.
    state = MainModule();
    addPath(gone, 3);
    player.start();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(prompts.messages().size(), 2u);
}

// The player's controls in the track window.
class TrackWindowPlayerTest : public TrackPlayerTest {
protected:
    // The scene window comes up as the main window brings it up.
    TrackWindowPlayerTest() { QObject::connect(&track, &Track::sceneWanted, &view, &View::show); }
    Manager manager{project, prompts};
    View view{state, prompts};
    Track track{project, prompts, manager, [this]() -> SceneTarget& { return view; }};
};

TEST_F(TrackWindowPlayerTest, PlayButtonShowsFramesOnTheBoxesAndTheCounter) {
    addEffect(2);
    EXPECT_EQ(track.cmdPlay->toolTip(), QString());
    track.cmdPlay->click();
    EXPECT_EQ(track.cmdPlay->toolTip(), QStringLiteral("Остановить"));
    track.player().tick();
    EXPECT_EQ(track.Label2->text(), QStringLiteral(" 1/ 2"));
    EXPECT_EQ(track.Picture1[0]->palette().color(QPalette::Window), QColor(16, 16, 16));
    EXPECT_EQ(track.Picture1[2]->palette().color(QPalette::Window), QColor(Qt::black));

    track.cmdPlay->click();
    EXPECT_FALSE(track.player().Playing());
    EXPECT_EQ(track.cmdPlay->toolTip(), QStringLiteral("Воспроизвести"));
    // The counter stays until an operation rewrites the total.
    track.zoom(0);
    track.clickGrid();
    EXPECT_EQ(track.Label2->text(), QStringLiteral(" 1/ 2"));
    track.deleteEffect();
    EXPECT_EQ(track.Label2->text(), QStringLiteral("0"));
}

TEST_F(TrackWindowPlayerTest, SliderPacesTheTimerAndTheSceneBoxShowsTheSceneEditor) {
    EXPECT_EQ(track.Timer1->interval(), 100);
    EXPECT_EQ(track.Slider1->value(), 100);
    EXPECT_EQ(track.Slider1->toolTip(), QStringLiteral("Скорость воспроизведения: 100 мс"));
    track.Slider1->setValue(50);
    EXPECT_EQ(track.Timer1->interval(), 50);
    EXPECT_EQ(track.Slider1->toolTip(), QStringLiteral("Скорость воспроизведения: 50 мс"));
    // One page step takes the slider from 50 to 100. The interval must follow this user action
    // just as it follows setValue().
    track.Slider1->triggerAction(QSlider::SliderPageStepAdd);
    EXPECT_EQ(track.Timer1->interval(), 100);

    ASSERT_FALSE(view.isVisible());
    // Nothing is playing here: ticking the box alone raises sceneWanted, which the fixture
    // connects to View::show.
    track.Check1->click();
    EXPECT_TRUE(track.player().ShowOnScene());
    EXPECT_TRUE(view.isVisible());
    track.Check1->click();
    EXPECT_FALSE(track.player().ShowOnScene());
    EXPECT_TRUE(view.isVisible()) << "clearing the box leaves the scene window as it was";
}

} // namespace
