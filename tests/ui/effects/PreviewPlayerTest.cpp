/*
 * Checks the preview player first on its own and then behind the editor's controls. In the first
 * half the tests call tick() by hand in place of the timer and read the position, counter, box
 * colours and the frames recorded by the scene. The player works on the fixture's effect by
 * reference, so assigning or resizing that effect is seen at the next tick. In the second half
 * buttons, slider and check boxes are operated in an editor window, and its labels, progress bar
 * and pictures must follow the player.
 */
#include "PreviewPlayer.h"
#include "EditorFixture.h"
#include "EffEditorUi.h"
#include "Effect.h"
#include "EffectCells.h"
#include "Indicators.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Channel c of frame f holds (c + f) % 16, so every frame shown tells which it is.
Effect numbered(uint8_t type, int16_t frames) {
    Effect e(type, frames);
    for (int c = 1; c <= Effect::Channels; ++c) {
        for (int f = 1; f <= frames; ++f) {
            e.setValue(c, f, static_cast<uint8_t>((c + f) % 16));
        }
    }
    return e;
}

class PreviewPlayerTest : public ::testing::Test {
protected:
    // Declared before the player, which is built from the effect and the timer and keeps using
    // them, so they have to outlive it.
    Effect effect = numbered(3, 3);
    QTimer timer;
    RecordingScene scene;
    PreviewPlayer player{effect, timer, [this]() -> SceneTarget& { return scene; }};
};

TEST_F(PreviewPlayerTest, LoopingShowsTheLastFrameForTwoTicks) {
    player.setLoop(true);
    player.playStop();
    // A loop over three frames takes four ticks: the tick after frame 3 goes to position 0 and
    // leaves the counter at 3, and the one after it shows frame 1.
    const std::vector<int> positions = {1, 2, 3, 0, 1, 2, 3, 0, 1};
    const std::vector<QString> counters = {" 1/ 3", " 2/ 3", " 3/ 3", " 3/ 3", " 1/ 3",
                                           " 2/ 3", " 3/ 3", " 3/ 3", " 1/ 3"};
    for (size_t i = 0; i < positions.size(); ++i) {
        player.tick();
        EXPECT_EQ(player.PlayPos(), positions[i]) << i;
        EXPECT_EQ(player.counterText(), counters[i]) << i;
        EXPECT_TRUE(player.Playing());
    }
    EXPECT_EQ(player.progress(), 1);
    EXPECT_TRUE(timer.isActive());
}

TEST_F(PreviewPlayerTest, WithoutLoopingTheTickAfterTheLastFrameStops) {
    QSignalSpy playing(&player, &PreviewPlayer::playingChanged);
    player.playStop();
    EXPECT_EQ(player.stateText(), QStringLiteral("Playing"));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    // Three ticks show frames 1 to 3; the run still counts as playing until the fourth.
    for (int i = 0; i < 3; ++i) {
        player.tick();
    }
    EXPECT_EQ(player.progress(), 3);
    player.tick();
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(player.PlayPos(), 0);
    EXPECT_EQ(player.progress(), 0);
    EXPECT_EQ(player.stateText(), QString());
    // What the last frame showed stays.
    EXPECT_EQ(player.counterText(), QStringLiteral(" 3/ 3"));
    // Channel 1 of frame 3 holds (1 + 3) % 16 = 4.
    EXPECT_EQ(player.boxColours()[0], indicatorColor(4, GreyRule::Editor));
    // One signal for the start and one for the stop, which carries false.
    ASSERT_EQ(playing.count(), 2);
    EXPECT_FALSE(playing[1][0].toBool());
}

TEST_F(PreviewPlayerTest, PauseHoldsTheFrameAndStopThenStartRunsAgain) {
    QSignalSpy scrolled(&player, &PreviewPlayer::pausedAt);
    player.pause();
    EXPECT_FALSE(player.Paused()) << "pause does nothing while stopped";

    player.playStop();
    player.tick();
    player.tick();
    player.pause();
    EXPECT_TRUE(player.Paused());
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(player.stateText(), QStringLiteral("Paused"));
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled[0][0].toInt(), 2);
    player.tick();
    EXPECT_EQ(player.PlayPos(), 2) << "a tick queued before the pause shows nothing";

    player.pause();
    EXPECT_FALSE(player.Paused());
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(player.stateText(), QStringLiteral("Playing"));
    player.tick();
    EXPECT_EQ(player.PlayPos(), 3);

    player.pause();
    player.playStop(); // stop while paused
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.stateText(), QString());
    // A new run must not inherit the pause of the one before it.
    player.playStop();
    EXPECT_TRUE(player.Playing());
    EXPECT_FALSE(player.Paused());
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(player.PlayPos(), 0);
    // Before the first frame of the run the grid goes to frame 1.
    player.pause();
    EXPECT_TRUE(player.Paused());
    // Three pauses were made while playing, at frames 2 and 3 and before any frame; resuming sends
    // no signal.
    ASSERT_EQ(scrolled.count(), 3);
    EXPECT_EQ(scrolled[2][0].toInt(), 1);
}

TEST_F(PreviewPlayerTest, FramesDeletedBelowThePositionEndTheRunAtTheNextTick) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        effect = numbered(3, 10);
        player.setLoop(loop);
        player.playStop();
        for (int i = 0; i < 6; ++i) {
            player.tick();
        }
        // Position 6 now lies past the last frame, 4. The next tick treats that as the end of the
        // effect: it shows nothing, so the counter keeps 6/ 10, and it stops or, when looping,
        // starts over from frame 1.
        effect.resize(4);
        player.tick();
        EXPECT_EQ(player.PlayPos(), 0);
        EXPECT_EQ(player.Playing(), loop);
        EXPECT_EQ(player.counterText(), QStringLiteral(" 6/ 10"));
        if (loop) {
            player.tick();
            EXPECT_EQ(player.counterText(), QStringLiteral(" 1/ 4"));
            // playStop() toggles, so it is called only where the run is still going.
            player.playStop();
        }
    }
}

TEST_F(PreviewPlayerTest, TimeLabelGivesMinutesAndSecondsOfTheFrameAndTheEffect) {
    struct Case {
        int16_t frames;
        int ticks;
        const char* counter;
        const char* time;
    };
    // At 100 ms a frame, 55 frames are 5.5 s and 1000 are 100 s, which gives 0:5 and 1:40. Parts
    // of a second are dropped, as 9 frames show 0:0, and seconds have no leading zero.
    const Case cases[] = {
        {1000, 55, " 55/ 1000", " 0:5/ 1:40"},
        {32000, 601, " 601/ 32000", " 1:0/ 53:20"},
        {9, 9, " 9/ 9", " 0:0/ 0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        effect = Effect(3, c.frames);
        player.playStop();
        for (int i = 0; i < c.ticks; ++i) {
            player.tick();
        }
        EXPECT_EQ(player.counterText(), QString::fromUtf8(c.counter));
        EXPECT_EQ(player.timeText(), QString::fromUtf8(c.time));
        player.playStop();
    }
}

TEST_F(PreviewPlayerTest, BoxesAndSceneShowTheEffectsOwnChannelsReadLive) {
    player.setShowOnScene(true);
    player.playStop();
    player.tick();
    ASSERT_EQ(scene.frames.size(), 1u);
    // A copy, to compare with after the effect has been replaced.
    const std::array<QColor, 16> sixteen = player.boxColours();
    for (int c = 1; c <= 16; ++c) {
        EXPECT_EQ(scene.frames[0][c - 1], (c + 1) % 16);
        EXPECT_EQ(sixteen[c - 1],
                  indicatorColor(static_cast<uint8_t>((c + 1) % 16), GreyRule::Editor));
    }

    // An 8-channel effect opened while playing: its channels 9..16 hold bytes too, yet the
    // scene gets zeros there and their boxes keep what the 16-channel effect left.
    effect = numbered(0, 3);
    ASSERT_EQ(effect.ChannelCount(), 8);
    effect.setValue(1, 2, 15); // an edit made while playing shows at the next tick
    player.tick();
    ASSERT_EQ(scene.frames.size(), 2u);
    // The second tick shows frame 2, where channel c holds c + 2, so channels 2 to 8 give 4 to 10;
    // channel 1 has the edited 15.
    const SceneTarget::Frame expected = {15, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(scene.frames[1], expected);
    EXPECT_EQ(player.boxColours()[0], QColor(255, 255, 255));
    for (int k = 8; k < 16; ++k) {
        EXPECT_EQ(player.boxColours()[k], sixteen[k]) << k;
    }

    // With the scene switched off a tick adds nothing to the two frames recorded.
    player.setShowOnScene(false);
    player.tick();
    EXPECT_EQ(scene.frames.size(), 2u);
}

TEST_F(PreviewPlayerTest, SpeedPacesTheTimerFromTheNextFrame) {
    EXPECT_EQ(player.speedText(), QStringLiteral("100ms"));
    player.playStop();
    player.setSpeed(200);
    EXPECT_EQ(timer.interval(), 200);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(player.speedText(), QStringLiteral("200ms"));
}

// The player behind the editor's "Воспроизведение" frame.
class EditorPreviewTest : public EditorTest {
protected:
    EditorPreviewTest() { open(effectImage(3, 30)); }
    PreviewPlayer& player() const {
        auto* p = editor->findChild<PreviewPlayer*>(QStringLiteral("PreviewPlayer"));
        EXPECT_TRUE(p);
        return *p;
    }
    const PreviewControls& ui() const { return editor->preview(); }
};

TEST_F(EditorPreviewTest, ControlsStartPauseAndStopThePreview) {
    EXPECT_EQ(ui().Command12->toolTip(), QStringLiteral("Воспроизвести эффект"));
    EXPECT_FALSE(ui().Command13->isEnabled());
    QTest::mouseClick(ui().Command12, Qt::LeftButton);
    EXPECT_TRUE(ui().Timer1->isActive());
    EXPECT_EQ(ui().Command12->toolTip(), QStringLiteral("Стоп"));
    EXPECT_TRUE(ui().Command13->isEnabled());
    EXPECT_EQ(ui().Label3->text(), QStringLiteral("Playing"));

    // This loop does not return to the event loop, so Timer1 adds no ticks of its own and the
    // frame reached is exactly 25.
    for (int i = 0; i < 25; ++i) {
        player().tick();
    }
    EXPECT_EQ(ui().Label1->text(), QStringLiteral(" 25/ 30"));
    EXPECT_EQ(ui().Label6->text(), QStringLiteral(" 0:2/ 0:3"));
    EXPECT_EQ(ui().ProgressBar1->value(), 25);
    // The file image holds (c * 3 + f) % 16 at channel c, frame f.
    EXPECT_EQ(ui().Picture2[0]->palette().color(QPalette::Window),
              indicatorColor(12, GreyRule::Editor));
    // At frame 25 channel 1 holds (3 + 25) % 16 = 12 and channel 16 holds (48 + 25) % 16 = 9.
    EXPECT_EQ(ui().Picture2[15]->palette().color(QPalette::Window),
              indicatorColor(9, GreyRule::Editor));

    QTest::mouseClick(ui().Command13, Qt::LeftButton);
    EXPECT_EQ(ui().Label3->text(), QStringLiteral("Paused"));
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_EQ(grid()->LeftCol(), 25) << "the paused frame is the leftmost column";

    QTest::mouseClick(ui().Command12, Qt::LeftButton);
    EXPECT_EQ(ui().Label3->text(), QString());
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
    EXPECT_FALSE(ui().Command13->isEnabled());
    EXPECT_EQ(ui().Label1->text(), QStringLiteral(" 25/ 30")) << "the last frame stays shown";
}

TEST_F(EditorPreviewTest, SpeedLoopAndSceneBoxesReachThePlayer) {
    ui().Slider1->setValue(200);
    EXPECT_EQ(ui().Timer1->interval(), 200);
    EXPECT_EQ(ui().Label4->text(), QStringLiteral("200ms"));
    ui().Check3->click();
    EXPECT_TRUE(player().LoopPlay());
    ui().Check1->click();
    EXPECT_TRUE(player().ShowOnScene());
    QTest::mouseClick(ui().Command12, Qt::LeftButton);
    player().tick();
    ASSERT_EQ(scene.frames.size(), 1u);
    // Channel 1 of frame 1 in the file image: (3 + 1) % 16 = 4.
    EXPECT_EQ(scene.frames[0][0], 4);
}

TEST_F(EditorPreviewTest, DeletingFramesWhilePlayingIsSeenAtTheNextTick) {
    QTest::mouseClick(ui().Command12, Qt::LeftButton);
    for (int i = 0; i < 20; ++i) {
        player().tick();
    }
    // Only channel 1 is selected, yet whole frames 5 to 30 are deleted, which leaves four and puts
    // the playing position 20 past the end.
    select(1, 5, 1, 30);
    // The deletion asks first, so the answer has to be waiting.
    prompts.answers.push_back(Prompts::Answer::Yes);
    editor->deleteSelected();
    ASSERT_EQ(effect().FrameCount(), 4);
    EXPECT_EQ(ui().ProgressBar1->maximum(), 4);
    player().tick();
    EXPECT_FALSE(player().Playing());
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
}

} // namespace
