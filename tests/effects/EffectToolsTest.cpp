#include "EffectTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects the value of each frame of a fade that spans frames 1 to frames.
std::vector<int> fade(int frames, bool in) {
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
        out.push_back(fadeValue(f, 1, frames, in));
    }
    return out;
}

TEST(Fades, RunFromDarkToFullOverAnyLength) {
    // Values are spread evenly and rounded, a half going to the even neighbour: 7 frames step by
    // 2.5, so 2.5 gives 2, 7.5 gives 8 and 12.5 gives 12. A single frame takes the end value, 15
    // in and 0 out.
    struct Case {
        int frames;
        std::vector<int> in;
        std::vector<int> out;
    } cases[] = {
        {1, {15}, {0}},
        {3, {0, 8, 15}, {15, 8, 0}},
        {5, {0, 4, 8, 11, 15}, {15, 11, 8, 4, 0}},
        {7, {0, 2, 5, 8, 10, 12, 15}, {15, 12, 10, 8, 5, 2, 0}},
        {16,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fade(c.frames, true), c.in) << c.frames << " frames in";
        EXPECT_EQ(fade(c.frames, false), c.out) << c.frames << " frames out";
    }
}

TEST(Fades, TheMiddleOf23FramesFallsEitherSideOfAHalf) {
    // (15 / 22) * 11 lies just below 7.5 in double precision.
    EXPECT_EQ(fadeValue(12, 1, 23, true), 8);
    // Frame 12 is 11 steps from either end, so both directions aim at 7.5, yet they land on 8 and
    // 7. Reordering the arithmetic can move either one.
    EXPECT_EQ(fadeValue(12, 1, 23, false), 7);
}

TEST(Fades, OnlyTheSelectedBlockChanges) {
    Effect e(3, 10);
    fillBlock(e, {1, 16, 1, 10}, 9);
    // The fade runs over the block's own 3 frames, giving 0, 8 and 15, and not over the effect's
    // 10.
    fadeBlock(e, {2, 3, 4, 6}, true);
    EXPECT_EQ(e.value(2, 4), 0);
    EXPECT_EQ(e.value(3, 5), 8);
    EXPECT_EQ(e.value(3, 6), 15);
    EXPECT_EQ(e.value(1, 5), 9);
    EXPECT_EQ(e.value(4, 5), 9);
    EXPECT_EQ(e.value(2, 7), 9);
}

TEST(MouseSteps, WrapAtBothEnds) {
    EXPECT_EQ(steppedValue(15, true), 0);
    EXPECT_EQ(steppedValue(0, false), 15);
    EXPECT_EQ(steppedValue(7, true), 8);
    EXPECT_EQ(steppedValue(7, false), 6);
    EXPECT_EQ(toggledValue(0), 15);
    EXPECT_EQ(toggledValue(15), 0);
    // A grey goes dark, not full; just 0 toggles to 15.
    EXPECT_EQ(toggledValue(6), 0);
}

TEST(SelectionBlock, IsClippedToTheShownChannelsAndFrames) {
    Effect e(0, 20); // 8 channels
    // The two corners, given as channel and frame, may come in any order: 16/25 and 3/7 become
    // channels 3 to 8 and frames 7 to 20.
    EXPECT_EQ(shownBlock(e, 16, 25, 3, 7), (FrameBlock{3, 8, 7, 20}));
    EXPECT_TRUE(shownBlock(Effect(3, 0), 1, 1, 1, 1).empty());
}

TEST(SelectionBlock, ASingleCellMeansTheWholeEffect) {
    const Effect e(2, 30);
    EXPECT_EQ(toolBlock(e, {4, 4, 9, 9}), (FrameBlock{1, 8, 1, 30}));
    EXPECT_EQ(toolBlock(e, {4, 5, 9, 9}), (FrameBlock{4, 5, 9, 9}));
}

// An effect whose every cell says where it is: value (channel + frame) % 16.
Effect numbered(uint8_t type, int frames) {
    Effect e(type, static_cast<int16_t>(frames));
    for (int c = 1; c <= 16; ++c) {
        for (int f = 1; f <= frames; ++f) {
            e.setValue(c, f, static_cast<uint8_t>((c + f) % 16));
        }
    }
    return e;
}

TEST(Paste, LaysCopiesEndToEndAndNeverLengthensTheEffect) {
    Effect e = numbered(3, 100);
    const Effect original = e;
    FrameClipboard clip;
    clip.copy(e, 5, 8);
    // paste returns the last frame it wrote, so the next copy starts one further on.
    EXPECT_EQ(clip.paste(e, 10), 13);
    EXPECT_EQ(clip.paste(e, 14), 17);
    for (int f = 10; f <= 17; ++f) {
        // The 4 copied frames repeat: frame 14 gives (14 - 10) % 4 = 0 and so holds frame 5 again.
        EXPECT_EQ(e.value(4, f), original.value(4, 5 + (f - 10) % 4)) << f;
    }
    EXPECT_EQ(e.value(4, 18), original.value(4, 18));

    // Only 2 of the 4 frames fit before the end at 100; the rest is dropped.
    EXPECT_EQ(clip.paste(e, 99), 100);
    EXPECT_EQ(e.FrameCount(), 100);
    EXPECT_EQ(e.value(16, 99), original.value(16, 5));
    EXPECT_EQ(e.value(16, 100), original.value(16, 6));
}

TEST(Paste, ASingleFrameWritesOneFrameAndNothingCopiedWritesNone) {
    Effect e = numbered(3, 10);
    const Effect original = e;
    FrameClipboard clip;
    // 0 is no valid frame number, so it can stand for nothing written.
    EXPECT_EQ(clip.paste(e, 2), 0);
    EXPECT_EQ(e, original);
    clip.copy(e, 7, 7);
    EXPECT_EQ(clip.paste(e, 2), 2);
    EXPECT_EQ(e.value(1, 2), original.value(1, 7));
    EXPECT_EQ(e.value(1, 3), original.value(1, 3));
}

TEST(Paste, TheClipboardSurvivesAnotherEffect) {
    FrameClipboard clip;
    // The source is a temporary that is gone after this line, so the clipboard must own its
    // values.
    clip.copy(numbered(3, 10), 2, 3);
    Effect other(3, 5);
    EXPECT_EQ(clip.paste(other, 1), 2);
    EXPECT_EQ(other.value(1, 1), 3);
}

TEST(DeleteFrames, TheFramesAfterTheSelectionCloseTheGap) {
    Effect e = numbered(3, 10);
    const Effect original = e;
    deleteFrames(e, 3, 5);
    ASSERT_EQ(e.FrameCount(), 7);
    const int kept[] = {1, 2, 6, 7, 8, 9, 10};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(e.value(9, i + 1), original.value(9, kept[i])) << i;
    }
}

TEST(DeleteFrames, ToTheEndKeepsTheCurrentFrame) {
    Effect e = numbered(3, 10);
    const Effect original = e;
    deleteToEnd(e, 4);
    ASSERT_EQ(e.FrameCount(), 4);
    EXPECT_EQ(e.value(2, 4), original.value(2, 4));
    // With the current frame already the last there is nothing behind it, and the call changes
    // nothing.
    deleteToEnd(e, 4);
    EXPECT_EQ(e.FrameCount(), 4);
}

TEST(HiddenChannels, OfAnEightChannelEffectKeepTheirValuesThroughEveryTool) {
    Effect e = numbered(2, 30);
    const Effect original = e;
    const FrameBlock all = shownBlock(e, 1, 1, 16, 30);
    fillBlock(e, all, 15);
    fadeBlock(e, all, false);
    FrameClipboard clip;
    clip.copy(e, 1, 10);
    clip.paste(e, 15);
    // Frames are removed only beyond frame 20, where the effect is cut next, so frames 1 to 20
    // keep their places and can be compared one to one.
    deleteFrames(e, 25, 26);
    deleteToEnd(e, 20);
    for (int c = 9; c <= 16; ++c) {
        for (int f = 1; f <= e.FrameCount(); ++f) {
            ASSERT_EQ(e.value(c, f), original.value(c, f)) << c << "/" << f;
        }
    }
    // Frame 18 was pasted from frame 4 of the fade out, which holds 13, while the original cell
    // held (8 + 18) % 16 = 10.
    EXPECT_NE(e.value(8, 18), original.value(8, 18)); // the shown channels did change
}

} // namespace
