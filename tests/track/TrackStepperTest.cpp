#include "TrackStepper.h"
#include "TrackFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// The channel-1 marks of every frame up to the end of the track.
std::vector<int> walk(TrackStepper& stepper) {
    std::vector<int> marks;
    // End and Error both stop the loop, so a walk cut short by a bad file shows up here as missing
    // marks.
    for (TrackStepper::Step s = stepper.next(); s.status == TrackStepper::Status::Frame;
         s = stepper.next()) {
        marks.push_back(s.values[0]);
    }
    return marks;
}
} // namespace

TEST(TrackStepper, WalksEffectsEndToEndAndStartsOverAfterReset) {
    TrackFixture t;
    // The marks count up from one above the last argument: 3 frames from 0 give 1, 2, 3, and 2
    // frames from 10 give 11, 12.
    t.markedEffect(QStringLiteral("a.eff"), 3, 0);
    t.markedEffect(QStringLiteral("b.eff"), 2, 10);
    TrackStepper stepper(t.state);
    EXPECT_EQ(walk(stepper), (std::vector<int>{1, 2, 3, 11, 12}));
    // walk() has already taken one End, so this asks for a second: the end must hold until
    // reset().
    EXPECT_EQ(stepper.next().status, TrackStepper::Status::End);
    stepper.reset();
    EXPECT_EQ(walk(stepper), (std::vector<int>{1, 2, 3, 11, 12}));
}

TEST(TrackStepper, EffectWithoutFramesTakesNoTurn) {
    TrackFixture t;
    t.markedEffect(QStringLiteral("a.eff"), 2, 0);
    t.addToTrack(t.effect(QStringLiteral("empty.eff"), 0), 0);
    t.markedEffect(QStringLiteral("b.eff"), 1, 10);
    // An empty effect at the end of the list must lead to End, just as the one in the middle must
    // lead on to b.eff.
    t.addToTrack(t.effect(QStringLiteral("empty2.eff"), 0), 0);
    TrackStepper stepper(t.state);
    EXPECT_EQ(walk(stepper), (std::vector<int>{1, 2, 11}));
}

TEST(TrackStepper, SeekStartsAtAnyTrackFrameOverEffectsOfNoFrames) {
    TrackFixture t;
    t.markedEffect(QStringLiteral("a.eff"), 3, 0);
    t.addToTrack(t.effect(QStringLiteral("empty.eff"), 0), 0);
    t.markedEffect(QStringLiteral("b.eff"), 2, 10);
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {1, {1, 2, 3, 11, 12}},
        {0, {1, 2, 3, 11, 12}},
        {3, {3, 11, 12}},
        {4, {11, 12}},
        {5, {12}},
        {6, {}},
    };
    TrackStepper stepper(t.state);
    for (const auto& [frame, marks] : cases) {
        ASSERT_TRUE(stepper.seek(frame)) << frame;
        EXPECT_EQ(walk(stepper), marks) << frame;
    }
    // A header that cannot be read on the way is told like any unreadable effect.
    QFile::remove(t.dir.path(QStringLiteral("a.eff")));
    EXPECT_FALSE(stepper.seek(4));
    EXPECT_TRUE(stepper.errorText().contains(QStringLiteral("a.eff")));
}

TEST(TrackStepper, ReadsEachEffectOnlyWhenItIsReached) {
    TrackFixture t;
    t.markedEffect(QStringLiteral("a.eff"), 2, 0);
    t.markedEffect(QStringLiteral("b.eff"), 1, 10);
    TrackStepper stepper(t.state);
    EXPECT_EQ(stepper.next().values[0], 1);
    // Changed on disk before the walk gets there: the new content is what plays.
    t.effect(QStringLiteral("b.eff"), 1, [](int c, int) { return c == 1 ? 7 : 0; });
    EXPECT_EQ(stepper.next().values[0], 2);
    // 7 comes from the rewritten file; had b.eff been read at the start, its old mark 11 would
    // come here.
    EXPECT_EQ(stepper.next().values[0], 7);
}

TEST(TrackStepper, UnreadableEffectStopsTheWalkNamingTheFile) {
    TrackFixture t;
    t.markedEffect(QStringLiteral("a.eff"), 1, 0);
    const QString missing = t.dir.path(QStringLiteral("missing.eff"));
    t.addToTrack(missing, 4);
    // The length is given because the bytes begin with a zero, which would otherwise end the
    // string at once.
    const QString damaged =
        t.dir.write(QStringLiteral("damaged.eff"), QByteArray("\x00\x05\x00", 3));
    TrackStepper stepper(t.state);
    EXPECT_EQ(stepper.next().status, TrackStepper::Status::Frame);
    EXPECT_EQ(stepper.next().status, TrackStepper::Status::Error);
    EXPECT_TRUE(stepper.errorText().contains(missing)) << stepper.errorText().toStdString();
    // The error holds: a further call must not step past the bad file.
    EXPECT_EQ(stepper.next().status, TrackStepper::Status::Error);

    // Built from a list of paths, the stepper must report the damaged file from prepare() alone,
    // before a step is taken.
    TrackStepper onlyDamaged(QStringList{damaged});
    EXPECT_FALSE(onlyDamaged.prepare());
    EXPECT_TRUE(onlyDamaged.errorText().contains(damaged));
}

TEST(TrackStepper, GivesOnlyTheProjectsChannelsWhateverTheFileHolds) {
    // Every output and every picture takes its frames from here, so channels a device of the
    // project does not have must already be dark: an 8-channel file may hold bytes in 9..16.
    const struct {
        uint8_t projectType;
        int lit;
    } cases[] = {{0, 8}, {1, 16}, {2, 8}, {3, 16}};
    for (const auto& c : cases) {
        TrackFixture t;
        t.state.ProjectType = c.projectType;
        // The file holds 15 in all its channels, so a dark channel in the result can only come
        // from the project's type.
        t.addToTrack(t.effect(QStringLiteral("full.eff"), 2, [](int, int) { return 15; }), 2);
        TrackStepper stepper(t.state);
        for (int frame = 1; frame <= 2; ++frame) {
            const TrackStepper::Step step = stepper.next();
            ASSERT_EQ(step.status, TrackStepper::Status::Frame);
            for (int ch = 1; ch <= Effect::Channels; ++ch) {
                EXPECT_EQ(step.values[ch - 1], ch <= c.lit ? 15 : 0)
                    << "type " << int(c.projectType) << ", channel " << ch;
            }
        }
    }
}
