#include "Blend.h"
#include "CellBlock.h"
#include "CellRows.h"
#include "EffectBytes.h"
#include "EffectDocument.h"
#include "Transforms.h"

#include <gtest/gtest.h>

namespace {

// Channel c, frame f holds (c * 3 + f) % 16, on all sixteen stored channels.
EffectDocument& numbered(EffectDocument& doc, uint8_t type, int frames) {
    QString error;
    EXPECT_TRUE(doc.restore(effectImage(type, frames), QStringLiteral("n.eff"), &error));
    return doc;
}

std::string row(const Effect& e, int channel, int first, int last) {
    return cellRow(e, channel, first, last);
}

TEST(CellBlock, TextIsALinePerChannelAndADigitPerFrameAndReadsBack) {
    EffectDocument doc;
    numbered(doc, 3, 20);
    const CellBlock block = CellBlock::copy(doc.effect(), {2, 3, 4, 8});
    EXPECT_EQ(block.text(), QStringLiteral("ABCDE\nDEF01\n"));
    QString error;
    const std::optional<CellBlock> back = CellBlock::fromText(block.text(), &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), block.text());
    // Another program's line ends and small letters.
    const std::optional<CellBlock> windows = CellBlock::fromText("0f\r\na5\r\n", &error);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->channels(), 2);
    EXPECT_EQ(windows->frames(), 2);
    EXPECT_EQ(windows->value(1, 0), 10);
}

TEST(CellBlock, AnythingButEqualLinesOfDigitsIsRefused) {
    const QString longLine(Effect::MaxFrames + 1, u'0');
    const QString tooMany = QStringLiteral("0\n").repeated(17);
    for (const QString& text :
         {QString(), QStringLiteral("\n"), QStringLiteral("012\n01\n"), QStringLiteral("01g\n"),
          QStringLiteral("0 1\n"), QStringLiteral("Привет"), longLine, tooMany}) {
        QString error;
        EXPECT_FALSE(CellBlock::fromText(text, &error)) << text.left(20).toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("нет блока"))) << error.toStdString();
    }
}

TEST(EffectDocument, APastedBlockIsClippedAtTheLastChannelAndFrameAndIsOneStep) {
    EffectDocument doc;
    numbered(doc, 3, 20);
    const CellBlock block = CellBlock::copy(doc.effect(), {1, 4, 1, 5});
    const Effect before = doc.effect();
    const int steps = doc.stepCount();
    // Four channels moved to channels 14..16 and frames 18..20: what falls beyond is dropped.
    EXPECT_EQ(doc.pasteBlock(block, 14, 18), (FrameBlock{14, 16, 18, 20}));
    EXPECT_EQ(row(doc.effect(), 14, 17, 20), row(before, 14, 17, 17) + row(before, 1, 1, 3));
    EXPECT_EQ(row(doc.effect(), 16, 18, 20), row(before, 3, 1, 3));
    EXPECT_EQ(doc.stepCount(), steps + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Вставить блок"));
    doc.undo();
    EXPECT_EQ(doc.effect(), before);
    doc.redo();
    EXPECT_EQ(row(doc.effect(), 15, 18, 20), row(before, 2, 1, 3));

    // The same block on the same place changes nothing: no step.
    doc.pasteBlock(block, 14, 18);
    EXPECT_EQ(doc.stepCount(), steps + 1);
    // Under the lock nothing is pasted.
    doc.setLocked(true);
    EXPECT_TRUE(doc.pasteBlock(block, 1, 10).empty());
}

TEST(EffectDocument, ABlockOfLevelsPastedOnAnOnOffEffectLightsOnlyWithFull) {
    EffectDocument doc;
    doc.newEffect(1, 10);
    QString error;
    const std::optional<CellBlock> block = CellBlock::fromText("0F8\n", &error);
    ASSERT_TRUE(block);
    doc.pasteBlock(*block, 1, 1);
    EXPECT_EQ(row(doc.effect(), 1, 1, 3), "0f0");
}

TEST(EffectDocument, CuttingSetsTheBlockDarkAsOneStep) {
    EffectDocument doc;
    numbered(doc, 3, 20);
    const int steps = doc.stepCount();
    EXPECT_TRUE(doc.cutBlock({2, 3, 5, 6}));
    EXPECT_EQ(row(doc.effect(), 2, 4, 7), "a00d");
    EXPECT_EQ(doc.stepCount(), steps + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Вырезать блок"));
    doc.setLocked(true);
    EXPECT_FALSE(doc.cutBlock({1, 1, 1, 1}));
}

TEST(EffectDocument, CopiedFramesGoInBeforeTheFrameAndTheHiddenChannelsStay) {
    EffectDocument doc;
    numbered(doc, 2, 10); // 8 channels shown, the hidden ones holding values as a file may
    const Effect before = doc.effect();
    FrameClipboard clip;
    clip.copy(doc.effect(), 2, 3);
    QString error;
    ASSERT_TRUE(doc.insertCopiedFrames(clip, 5, &error));
    EXPECT_EQ(doc.effect().FrameCount(), 12);
    EXPECT_EQ(row(doc.effect(), 1, 1, 12),
              row(before, 1, 1, 4) + row(before, 1, 2, 3) + row(before, 1, 5, 10));
    // The hidden channel is not moved: two dark frames at its end.
    EXPECT_EQ(row(doc.effect(), 12, 1, 12), row(before, 12, 1, 10) + "00");
    EXPECT_EQ(doc.undoText(), QStringLiteral("Вставить кадры со сдвигом"));
    doc.undo();
    EXPECT_EQ(doc.effect(), before);
    doc.redo();
    EXPECT_EQ(doc.effect().FrameCount(), 12);

    // After the last frame too; never past 32000.
    ASSERT_TRUE(doc.insertCopiedFrames(clip, 13, &error));
    EXPECT_EQ(row(doc.effect(), 1, 13, 14), row(before, 1, 2, 3));
    EXPECT_FALSE(doc.insertDarkFrames(Effect::MaxFrames - 13, 1, &error));
    EXPECT_EQ(error, QStringLiteral("Общее число кадров превышает допустимое"));
    EXPECT_EQ(doc.effect().FrameCount(), 14);
    error.clear();
    EXPECT_TRUE(doc.insertDarkFrames(Effect::MaxFrames - 14, 1, &error));
    EXPECT_EQ(doc.effect().FrameCount(), Effect::MaxFrames);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Вставить пустые кадры"));
    EXPECT_EQ(row(doc.effect(), 1, Effect::MaxFrames - 14, Effect::MaxFrames - 14), "0");
    EXPECT_EQ(row(doc.effect(), 1, Effect::MaxFrames - 13, Effect::MaxFrames - 13),
              row(before, 1, 1, 1));
}

TEST(EffectDocument, DarkFramesGoInBeforeTheCurrentFrameUnlessLocked) {
    EffectDocument doc;
    numbered(doc, 3, 6);
    const Effect before = doc.effect();
    QString error;
    ASSERT_TRUE(doc.insertDarkFrames(3, 2, &error));
    EXPECT_EQ(row(doc.effect(), 1, 1, 9), row(before, 1, 1, 1) + "000" + row(before, 1, 2, 6));
    doc.setLocked(true);
    EXPECT_FALSE(doc.insertDarkFrames(1, 1, &error));
    EXPECT_EQ(doc.effect().FrameCount(), 9);
}

TEST(Blend, EachRuleMeetsWhatIsThere) {
    struct Case {
        Blend blend;
        uint8_t old;
        uint8_t fresh;
        uint8_t result;
    };
    const Case cases[] = {
        {Blend::Replace, 9, 3, 3}, {Blend::Replace, 9, 0, 0}, {Blend::Max, 9, 3, 9},
        {Blend::Max, 2, 12, 12},   {Blend::Add, 9, 3, 12},    {Blend::Add, 9, 9, 15},
        {Blend::Lit, 9, 3, 3},     {Blend::Lit, 0, 3, 0},     {Blend::Lit, 9, 0, 0},
        {Blend::Dark, 0, 3, 3},    {Blend::Dark, 9, 3, 9},    {Blend::Add, 15, 15, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blendValue(c.blend, c.old, c.fresh), c.result)
            << blendWord(c.blend).toStdString() << " " << int(c.old) << " " << int(c.fresh);
    }
    // Dark and full stay dark and full under every rule.
    for (int b = 0; b < BlendCount; ++b) {
        for (uint8_t old : {uint8_t(0), uint8_t(15)}) {
            for (uint8_t fresh : {uint8_t(0), uint8_t(15)}) {
                const uint8_t v = blendValue(Blend(b), old, fresh);
                EXPECT_TRUE(v == 0 || v == 15) << b;
            }
        }
    }
}

TEST(EffectDocument, ThePaletteMeetsTheCellsByItsBlendAndAStepThatChangesNothingIsNotKept) {
    EffectDocument doc;
    doc.newEffect(3, 4);
    doc.paletteFill({1, 1, 1, 2}, 9);
    const int steps = doc.stepCount();
    doc.paletteFill({1, 1, 1, 4}, 5, Blend::Dark);
    EXPECT_EQ(row(doc.effect(), 1, 1, 4), "9955");
    doc.paletteFill({1, 1, 1, 4}, 4, Blend::Add);
    EXPECT_EQ(row(doc.effect(), 1, 1, 4), "dd99");
    EXPECT_EQ(doc.stepCount(), steps + 2);
    // Brighter cells over the same: nothing changes, no step.
    EXPECT_FALSE(doc.paletteFill({1, 1, 1, 4}, 4, Blend::Max));
    EXPECT_FALSE(doc.switchOff({2, 2, 1, 4}));
    EXPECT_FALSE(doc.transform({1, 1, 1, 4}, Transform::Brightness, 100));
    EXPECT_EQ(doc.stepCount(), steps + 2);
}

TEST(EffectDocument, StretchingSelectedFramesMovesTheRestAndUndoesWhole) {
    EffectDocument doc;
    numbered(doc, 3, 10);
    const Effect before = doc.effect();
    // Frames 3..4 become 4 frames: each twice.
    ASSERT_TRUE(doc.changeLength(3, 4, 4));
    EXPECT_EQ(doc.effect().FrameCount(), 12);
    EXPECT_EQ(row(doc.effect(), 1, 1, 12), row(before, 1, 1, 2) + "6677" + row(before, 1, 5, 10));
    EXPECT_EQ(row(doc.effect(), 16, 3, 6), "3344"); // every stored channel alike
    doc.undo();
    EXPECT_EQ(doc.effect(), before);
    doc.redo();
    // Squeezed back to one frame: the first of each pair.
    ASSERT_TRUE(doc.changeLength(3, 6, 1));
    EXPECT_EQ(row(doc.effect(), 1, 1, 9), row(before, 1, 1, 3) + row(before, 1, 5, 10));
    // Never past 32000 nor below one frame.
    EXPECT_FALSE(doc.changeLength(1, 9, Effect::MaxFrames + 1));
    EXPECT_FALSE(doc.changeLength(1, 9, 0));
}

} // namespace
