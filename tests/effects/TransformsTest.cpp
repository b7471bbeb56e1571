#include "Transforms.h"
#include "CellRows.h"
#include "EffectDocument.h"
#include "Patterns.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

int digit(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// An effect whose first channels hold the rows given, one hex digit per frame; the others are dark.
Effect effectOf(uint8_t type, const std::vector<std::string>& rows) {
    Effect e(type, static_cast<int16_t>(rows.front().size()));
    for (size_t c = 0; c < rows.size(); ++c) {
        for (size_t f = 0; f < rows[c].size(); ++f) {
            e.setValue(int(c) + 1, int(f) + 1, static_cast<uint8_t>(digit(rows[c][f])));
        }
    }
    return e;
}

std::vector<std::string> rowsOf(const Effect& e, int firstChannel, int lastChannel) {
    return cellRows(e, {firstChannel, lastChannel, 1, e.FrameCount()});
}

const std::vector<std::string> Grid = {"123456", "789abc", "def012", "345678", "9abcde"};
// Channels 2..4, frames 2..5: channel 1, channel 5 and the first and last frames stay.
const FrameBlock Block{2, 4, 2, 5};

// The block cuts 89ab, ef01 and 4567 out of channels 2 to 4. What a shift pushes out comes back at
// the other end: ShiftDown puts 4567 on channel 2, and ShiftRight turns 89ab into b89a. Invert
// gives 15 minus the level, so 89ab becomes 7654.
TEST(Transforms, EachMovesTheBlockAsWorkedOutByHand) {
    const struct {
        Transform t;
        // A percentage for Brightness, rounded to the nearest level with halves going up and held
        // at 15: at 150, 9 gives 13.5 and becomes 14, while 11 gives 16.5 and becomes 15. For
        // Cascade it is the delay in frames per channel. Each channel takes the block's first row,
        // not its own: at 1, channel 3 holds 089a and channel 4 holds 0089.
        int amount;
        std::vector<std::string> rows; // channels 2..4, the whole frame range
    } cases[] = {
        {Transform::Reverse, 0, {"7ba98c", "d10fe2", "376548"}},
        {Transform::Mirror, 0, {"74567c", "def012", "389ab8"}},
        {Transform::ShiftDown, 0, {"74567c", "d89ab2", "3ef018"}},
        {Transform::ShiftUp, 0, {"7ef01c", "d45672", "389ab8"}},
        {Transform::ShiftRight, 0, {"7b89ac", "d1ef02", "374568"}},
        {Transform::ShiftLeft, 0, {"79ab8c", "df01e2", "356748"}},
        {Transform::Invert, 0, {"77654c", "d10fe2", "3ba988"}},
        {Transform::Brightness, 150, {"7ceffc", "dff022", "3689b8"}},
        {Transform::Brightness, 33, {"73334c", "d55002", "312228"}},
        {Transform::Brightness, 0, {"70000c", "d00002", "300008"}},
        // Each channel later by the delay; what would come from before the block is dark.
        {Transform::Cascade, 1, {"789abc", "d089a2", "300898"}},
        {Transform::Cascade, 3, {"789abc", "d00082", "300008"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(transformName(c.t).toStdString() + " " + std::to_string(c.amount));
        Effect e = effectOf(3, Grid);
        ASSERT_TRUE(transformProblem(c.t, c.amount, true).isEmpty());
        applyTransform(e, Block, c.t, c.amount);
        EXPECT_EQ(rowsOf(e, 2, 4), c.rows);
        EXPECT_EQ(rowsOf(e, 1, 1), std::vector<std::string>{Grid[0]});
        EXPECT_EQ(rowsOf(e, 5, 5), std::vector<std::string>{Grid[4]});
    }
}

TEST(Transforms, InvertSwapsDarkAndFullOnOnOffLamps) {
    Effect e = effectOf(1, {"0f0f", "ff00"});
    applyTransform(e, {1, 2, 1, 4}, Transform::Invert, 0);
    EXPECT_EQ(rowsOf(e, 1, 2), (std::vector<std::string>{"f0f0", "00ff"}));
}

TEST(Transforms, TheSelfInverseOnesTwiceGiveTheBytesBack) {
    // The last two blocks are a single channel and a single frame, where Mirror or Reverse has no
    // partner to swap with.
    const FrameBlock blocks[] = {{1, 5, 1, 6}, {2, 4, 2, 5}, {3, 3, 1, 6}, {1, 2, 4, 4}};
    for (uint8_t type : {uint8_t(1), uint8_t(3)}) {
        for (Transform t : {Transform::Reverse, Transform::Mirror, Transform::Invert}) {
            for (const FrameBlock& b : blocks) {
                Effect e = effectOf(type, type == 1 ? std::vector<std::string>{"f0ff00", "0f00f0",
                                                                               "ff0f00", "000fff",
                                                                               "f00f0f"}
                                                    : Grid);
                const Effect before = e;
                applyTransform(e, b, t, 0);
                applyTransform(e, b, t, 0);
                EXPECT_EQ(e, before) << transformWord(t).toStdString();
            }
        }
    }
    // The shifts undo each other.
    Effect e = effectOf(3, Grid);
    // This works only because the shifts wrap: cells pushed out of the block are kept at its other
    // end.
    applyTransform(e, Block, Transform::ShiftDown, 0);
    applyTransform(e, Block, Transform::ShiftUp, 0);
    applyTransform(e, Block, Transform::ShiftRight, 0);
    applyTransform(e, Block, Transform::ShiftLeft, 0);
    EXPECT_EQ(e, effectOf(3, Grid));
}

// Counting from 0, new frame k takes old frame k * 4 / n, rounded down. For n = 5 that is 0, 0.8,
// 1.6, 2.4 and 3.2, hence 00123. Hidden channel 12 must follow the same rule, or it would no
// longer match the shown ones in length and timing.
TEST(Transforms, TheLengthTakesTheNearestEarlierFrameOnEveryStoredChannel) {
    const struct {
        int frames;
        const char* shown;
        const char* hidden;
    } cases[] = {
        {8, "00112233", "44556677"}, {3, "012", "456"}, {2, "02", "46"}, {1, "0", "4"},
        {5, "00123", "44567"},
    };
    for (const auto& c : cases) {
        Effect e(0, 4);
        for (int f = 1; f <= 4; ++f) {
            e.setValue(1, f, static_cast<uint8_t>(f - 1));
            e.setValue(12, f, static_cast<uint8_t>(f + 3)); // hidden on an 8-channel type
        }
        resampleFrames(e, c.frames);
        ASSERT_EQ(e.FrameCount(), c.frames);
        EXPECT_EQ(rowsOf(e, 1, 1), std::vector<std::string>{c.shown});
        EXPECT_EQ(rowsOf(e, 12, 12), std::vector<std::string>{c.hidden});
    }
}

// The last argument tells whether the lamps have levels; without them Brightness is refused even
// at 100, while Cascade is still allowed.
TEST(Transforms, AmountsOutOfRangeAndBrightnessOfOnOffAreRefused) {
    EXPECT_TRUE(transformProblem(Transform::Brightness, 400, true).isEmpty());
    EXPECT_FALSE(transformProblem(Transform::Brightness, 401, true).isEmpty());
    EXPECT_FALSE(transformProblem(Transform::Brightness, -1, true).isEmpty());
    EXPECT_FALSE(transformProblem(Transform::Brightness, 100, false).isEmpty());
    EXPECT_FALSE(transformProblem(Transform::Cascade, 0, true).isEmpty());
    EXPECT_FALSE(transformProblem(Transform::Cascade, 1001, true).isEmpty());
    EXPECT_TRUE(transformProblem(Transform::Cascade, 1000, false).isEmpty());
}

// A document holding 30 frames of `type` where every cell of all sixteen channels, the hidden
// ones included, holds a value of its own (only 0 and 15 on the shown lamps of on/off types).
struct Held {
    explicit Held(uint8_t type) {
        Effect e(type, 30);
        for (int c = 1; c <= 16; ++c) {
            for (int f = 1; f <= 30; ++f) {
                // The next channel adds 7 and the next frame 3, modulo 16, so neighbouring levels
                // differ. Channel 1, frame 1 holds 10, which on/off lamps store as 15.
                const int v = (c * 7 + f * 3) % 16;
                const bool onOff = !e.IsController() && c <= e.ChannelCount();
                e.setValue(c, f, static_cast<uint8_t>(onOff ? (v < 8 ? 0 : 15) : v));
            }
        }
        QString error;
        // EXPECT, because GoogleTest's ASSERT macros return from the function and can't be used in
        // a constructor.
        EXPECT_TRUE(doc.restore(encodeEffect(e), QStringLiteral("held.eff"), &error));
        doc.setClean();
    }
    EffectDocument doc;
};

TEST(Transforms, EveryPatternAndTransformIsOneStepThatUndoesToTheExactBytes) {
    const FrameBlock block{2, 6, 3, 27};
    using Edit = std::function<bool(EffectDocument&)>;
    std::vector<std::pair<QString, Edit>> edits;
    for (int k = 0; k < PatternKindCount; ++k) {
        PatternParams p;
        p.kind = k;
        p.level = 9;
        p.of<TwinklePattern>().density = 50;
        p.of<WavePattern>().period = 6;
        edits.emplace_back(patternName(p.kind),
                           [p, block](EffectDocument& d) { return d.applyPattern(block, p); });
    }
    for (Transform t :
         {Transform::Reverse, Transform::Mirror, Transform::ShiftDown, Transform::ShiftUp,
          Transform::ShiftRight, Transform::ShiftLeft, Transform::Invert, Transform::Cascade}) {
        edits.emplace_back(transformName(t),
                           [t, block](EffectDocument& d) { return d.transform(block, t, 2); });
    }
    edits.emplace_back(QStringLiteral("Изменить длину"),
                       [](EffectDocument& d) { return d.changeLength(47); });
    edits.emplace_back(QStringLiteral("Изменить длину"),
                       [](EffectDocument& d) { return d.changeLength(11); });
    for (const auto& [name, edit] : edits) {
        for (uint8_t type : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(3)}) {
            SCOPED_TRACE(name.toStdString() + " on type " + std::to_string(type));
            Held h(type);
            EffectDocument& doc = h.doc;
            const QByteArray before = encodeEffect(doc.effect());
            ASSERT_TRUE(edit(doc));
            const QByteArray after = encodeEffect(doc.effect());
            ASSERT_NE(after, before);
            EXPECT_EQ(doc.stepCount(), 1);
            EXPECT_EQ(doc.undoText(), name);
            doc.undo();
            EXPECT_EQ(encodeEffect(doc.effect()), before);
            doc.redo();
            EXPECT_EQ(encodeEffect(doc.effect()), after);
        }
    }
}

TEST(Transforms, TheLockTheOnOffTypesAndBlocksOutsideTheEffectAreRefused) {
    Held locked(3);
    locked.doc.setLocked(true);
    EXPECT_FALSE(locked.doc.applyPattern({1, 4, 1, 10}, PatternParams()));
    EXPECT_FALSE(locked.doc.transform({1, 4, 1, 10}, Transform::Reverse));
    EXPECT_FALSE(locked.doc.changeLength(10));
    EXPECT_EQ(locked.doc.stepCount(), 0);

    Held onOff(1);
    EXPECT_FALSE(onOff.doc.transform({1, 4, 1, 10}, Transform::Brightness, 100));
    EXPECT_FALSE(onOff.doc.changeLength(0));
    EXPECT_FALSE(onOff.doc.changeLength(32001));
    PatternParams tooWide;
    tooWide.of<ChasePattern>().bounce = true;
    tooWide.of<ChasePattern>().width = 5;
    EXPECT_FALSE(onOff.doc.applyPattern({1, 4, 1, 10}, tooWide));
    EXPECT_EQ(onOff.doc.stepCount(), 0);
    EXPECT_FALSE(EffectDocument().applyPattern({1, 4, 1, 10}, PatternParams()));

    // A block from before the effect was replaced or shortened must not reach past it.
    Held eight(2);
    EXPECT_FALSE(eight.doc.applyPattern({1, 9, 1, 10}, PatternParams()));
    EXPECT_FALSE(eight.doc.applyPattern({1, 8, 25, 31}, PatternParams()));
    EXPECT_FALSE(eight.doc.transform({0, 4, 1, 10}, Transform::Mirror));
    EXPECT_FALSE(eight.doc.transform({1, 4, 1, 31}, Transform::Reverse));
    EXPECT_EQ(eight.doc.stepCount(), 0);
}

} // namespace
