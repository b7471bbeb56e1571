/*
 * Checks undo and redo in an effect document by comparing the encoded bytes before and after each
 * edit, hidden channels included. Each edit runs on a freshly opened file, since the changed mark
 * is measured against the state last opened or saved. Further tests cover the lock, which holds
 * undo as well as edits, the order in which the changed mark flips, and the limit on kept steps.
 */
#include "EffectDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A document holding a file of `type` and 30 frames where every cell of all sixteen channels,
// the hidden ones included, holds its own value.
struct Opened {
    explicit Opened(uint8_t type) {
        QByteArray bytes;
        bytes.append(char(type));
        bytes.append(char(30));
        bytes.append(char(0));
        const bool onOff = type < 2;
        for (int c = 1; c <= 16; ++c) {
            for (int f = 1; f <= 30; ++f) {
                const int v = (c * 7 + f * 3) % 16;
                // On/off types get 0 or 15 in the channels they show, else opening would mend the
                // greys, give a notice and mark the document changed. Hidden channels keep v as it
                // is, to show that undo brings them back too.
                bytes.append(char(onOff && c <= (type == 0 ? 8 : 16) ? (v < 8 ? 0 : 15) : v));
            }
        }
        QString error;
        QString notice;
        EXPECT_TRUE(doc.open(dir.write(QStringLiteral("e.eff"), bytes), &error, &notice));
        EXPECT_TRUE(notice.isEmpty());
    }
    // Declared before the document, so the directory outlives it, and open to tests that save a
    // file of their own.
    TempDir dir;
    EffectDocument doc;
};

// Cells hold (channel + 2 * frame) % 16, a different pattern from the one in Opened, so a paste is
// sure to change something.
FrameClipboard clipOf(int first, int last) {
    Effect source(3, 40);
    for (int c = 1; c <= Effect::Channels; ++c) {
        for (int f = 1; f <= 40; ++f) {
            source.setValue(c, f, static_cast<uint8_t>((c + 2 * f) % 16));
        }
    }
    FrameClipboard clip;
    clip.copy(source, first, last);
    return clip;
}

TEST(EffectUndo, EveryEditUndoesToTheBytesBeforeAndRedoesToTheBytesAfter) {
    // 7 frames, of which 5 fit when pasted at 26 into 30; that is why the paste entry expects 30
    // as the last frame written.
    const FrameClipboard clip = clipOf(3, 9);
    const struct Case {
        // Also the exact undo text the document must show after the edit.
        const char* name;
        std::function<bool(EffectDocument&)> edit;
        bool onOff; // also made on an on/off effect
    } cases[] = {
        {"Рисование", [](EffectDocument& d) { return d.press(2, 7, false); }, true},
        {"Зажечь",
         [](EffectDocument& d) {
             return d.switchOn({1, 5, 3, 20});
         },
         true},
        {"Потушить",
         [](EffectDocument& d) {
             return d.switchOff({2, 8, 1, 30});
         },
         true},
        {"Зажечь плавно",
         [](EffectDocument& d) {
             return d.fade({1, 4, 5, 17}, true);
         },
         false},
        {"Потушить плавно",
         [](EffectDocument& d) {
             return d.fade({3, 3, 1, 30}, false);
         },
         false},
        {"Заливка цветом 6",
         [](EffectDocument& d) {
             return d.paletteFill({2, 6, 2, 9}, 6);
         },
         false},
        {"Заливка цветом 15",
         [](EffectDocument& d) {
             return d.paletteFill({1, 8, 9, 9}, 15);
         },
         true},
        {"Вставить", [&clip](EffectDocument& d) { return d.paste(clip, 26) == 30; }, true},
        {"Добавить кадры",
         [](EffectDocument& d) {
             QString error;
             return d.addFrames(12, &error);
         },
         true},
        {"Удалить выделенные", [](EffectDocument& d) { return d.deleteFrames(4, 11); }, true},
        {"Удалить до конца", [](EffectDocument& d) { return d.deleteToEnd(13); }, true},
    };
    for (const Case& c : cases) {
        for (uint8_t type : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(3)}) {
            // Fades and a fill with 6 need greys, which on/off effects refuse, so there would be
            // no step to undo.
            if (type < 2 && !c.onOff) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + " on type " + std::to_string(type));
            Opened o(type);
            EffectDocument& doc = o.doc;
            const QByteArray before = encodeEffect(doc.effect());
            ASSERT_TRUE(c.edit(doc));
            const QByteArray after = encodeEffect(doc.effect());
            // An edit that changed nothing would let the undo checks below pass without proving
            // anything.
            ASSERT_NE(after, before);
            EXPECT_EQ(doc.undoText(), QString::fromUtf8(c.name));
            EXPECT_TRUE(doc.isModified());
            doc.undo();
            EXPECT_EQ(encodeEffect(doc.effect()), before);
            // The opened state is the clean one, so undoing the only edit clears the changed mark
            // again.
            EXPECT_FALSE(doc.isModified());
            doc.redo();
            EXPECT_EQ(encodeEffect(doc.effect()), after);
            // And once more, as a user going back and forth does.
            doc.undo();
            doc.redo();
            EXPECT_EQ(encodeEffect(doc.effect()), after);
        }
    }
}

TEST(EffectUndo, TheLockHoldsUndoAndRedoButNotWhatItLeavesAllowed) {
    Opened o(3);
    EffectDocument& doc = o.doc;
    ASSERT_TRUE(doc.switchOn({1, 2, 1, 4}));
    const QByteArray on = encodeEffect(doc.effect());
    doc.setLocked(true);
    doc.undo();
    EXPECT_EQ(encodeEffect(doc.effect()), on);
    // Unlike undo, which just does nothing under the lock, a jump to a step reports its refusal.
    EXPECT_FALSE(doc.goToStep(0));
    EXPECT_EQ(encodeEffect(doc.effect()), on);
    EXPECT_EQ(doc.lockReason(), QStringLiteral("Эффект заблокирован"));
    ASSERT_TRUE(doc.paletteFill({1, 1, 10, 12}, 3));
    QString error;
    ASSERT_TRUE(doc.addFrames(5, &error));
    // Edits allowed under the lock are recorded as steps too: the switch on, the fill and the
    // added frames make 3.
    EXPECT_EQ(doc.stepCount(), 3);
    doc.setLocked(false);
    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.effect().FrameCount(), 30);
    EXPECT_EQ(doc.currentStep(), 0);
}

TEST(EffectUndo, TheChangedMarkFollowsTheSavedState) {
    Opened o(3);
    EffectDocument& doc = o.doc;
    std::vector<bool> marks;
    QObject::connect(&doc, &EffectDocument::cleanChanged,
                     [&](bool clean) { marks.push_back(!clean); });
    EXPECT_FALSE(doc.isModified());
    doc.press(1, 1, true);
    EXPECT_TRUE(doc.isModified());
    QString error;
    ASSERT_TRUE(doc.save(o.dir.path(QStringLiteral("out.eff")), &error));
    EXPECT_FALSE(doc.isModified());
    doc.press(1, 2, true);
    EXPECT_TRUE(doc.isModified());
    doc.undo(); // back to what the file holds
    EXPECT_FALSE(doc.isModified());
    doc.undo(); // before the save: changed again
    EXPECT_TRUE(doc.isModified());
    // A new effect drops the history as well as the mark, so the old effect cannot be undone into
    // it.
    doc.newEffect(3, 10);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.canUndo());
    // One entry per flip: press, save, press, undo, undo past the save, new effect.
    EXPECT_EQ(marks, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST(EffectUndo, AHundredStepsAreKeptAtMost) {
    EffectDocument doc;
    doc.newEffect(3, 30);
    for (int i = 0; i < 120; ++i) {
        // Presses on the same cell are not merged; each makes a step of its own and raises the
        // value by 1, wrapping after 15.
        doc.press(1, 1, true);
    }
    EXPECT_EQ(doc.stepCount(), 100);
    EXPECT_EQ(doc.effect().value(1, 1), 120 % 16);
    while (doc.canUndo()) {
        doc.undo();
    }
    // The oldest 20 of the 120 steps were dropped, so undoing the other 100 stops at the value
    // after 20 presses, 20 % 16 = 4, and not at 0.
    EXPECT_EQ(doc.effect().value(1, 1), 20 % 16);
}

} // namespace
