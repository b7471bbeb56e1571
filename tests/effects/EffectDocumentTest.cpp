#include "EffectDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Everything a document announced, in order, as short texts.
struct Heard {
    // The connected lambdas hold this, so a Heard must stay where it was built, and no signal may
    // arrive after it is gone.
    explicit Heard(EffectDocument& doc) {
        QObject::connect(&doc, &EffectDocument::cellsChanged, [this](const FrameBlock& b) {
            said.push_back(QStringLiteral("cells %1-%2 %3-%4")
                               .arg(b.firstChannel)
                               .arg(b.lastChannel)
                               .arg(b.firstFrame)
                               .arg(b.lastFrame));
        });
        // Deleting frames 3 to 5 of 20 reads "frames 20>17 from 3"; adding 5 reads "frames 20>25
        // from 21", 21 being the first new frame.
        QObject::connect(
            &doc, &EffectDocument::framesChanged, [this](int before, int after, int moved) {
                said.push_back(
                    QStringLiteral("frames %1>%2 from %3").arg(before).arg(after).arg(moved));
            });
        QObject::connect(&doc, &EffectDocument::loaded, [this] { said.push_back("loaded"); });
        QObject::connect(&doc, &EffectDocument::saved,
                         [this](const QString&) { said.push_back("saved"); });
        QObject::connect(&doc, &EffectDocument::lockChanged,
                         [this](bool on) { said.push_back(on ? "locked" : "unlocked"); });
    }
    QStringList said;
};

using Edit = std::function<bool(EffectDocument&)>;

const FrameBlock Block{2, 3, 4, 6};

// Builds a clipboard from frames first to last of an effect whose cell holds (channel + frame) %
// 16, so a pasted value tells which cell it came from.
FrameClipboard clipOf(uint8_t type, int frames, int first, int last) {
    Effect source(type, static_cast<int16_t>(frames));
    for (int c = 1; c <= Effect::Channels; ++c) {
        for (int f = 1; f <= frames; ++f) {
            source.setValue(c, f, static_cast<uint8_t>((c + f) % 16));
        }
    }
    FrameClipboard clip;
    clip.copy(source, first, last);
    return clip;
}

struct Case {
    const char* name;
    Edit edit;
    // The one text the edit should produce; a second signal would make the comparison fail.
    const char* heard;
    // True when a locked document must refuse the edit. Palette fill, adding frames and starting a
    // new effect stay allowed.
    bool lockCovers;
};

const std::vector<Case>& cases() {
    // Static because the paste entry's lambda captures nothing and can still name it only with
    // static storage. It holds the 3 frames 2 to 4; pasted at 19 into 20 frames just two fit,
    // hence "cells 1-16 19-20".
    static const FrameClipboard clip = clipOf(3, 10, 2, 4);
    static const std::vector<Case> all = {
        {"press", [](EffectDocument& d) { return d.press(2, 5, true); }, "cells 2-2 5-5", true},
        {"switch on", [](EffectDocument& d) { return d.switchOn(Block); }, "cells 2-3 4-6", true},
        {"switch off", [](EffectDocument& d) { return d.switchOff(Block); }, "cells 2-3 4-6", true},
        {"fade in", [](EffectDocument& d) { return d.fade(Block, true); }, "cells 2-3 4-6", true},
        {"paste", [](EffectDocument& d) { return d.paste(clip, 19) != 0; }, "cells 1-16 19-20",
         true},
        {"delete", [](EffectDocument& d) { return d.deleteFrames(3, 5); }, "frames 20>17 from 3",
         true},
        {"delete to end", [](EffectDocument& d) { return d.deleteToEnd(12); },
         "frames 20>12 from 13", true},
        {"palette", [](EffectDocument& d) { return d.paletteFill(Block, 7); }, "cells 2-3 4-6",
         false},
        {"add frames",
         [](EffectDocument& d) {
             QString error;
             return d.addFrames(5, &error);
         },
         "frames 20>25 from 21", false},
        {"new effect",
         [](EffectDocument& d) {
             d.newEffect(1, 3);
             return true;
         },
         "loaded", false},
    };
    return all;
}

// Runs each edit on a fresh document, once unlocked and once locked. A refused edit must return
// false, stay silent and leave the effect equal to its copy.
TEST(EffectDocument, EveryEditAnnouncesWhatItChangedAndTheLockHoldsOnlyWhatItCovers) {
    for (const Case& c : cases()) {
        for (bool locked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (locked ? " locked" : ""));
            EffectDocument doc;
            doc.newEffect(3, 20);
            // 9 is neither dark, full nor the palette colour 7, so each switch, fade and fill in
            // the table has something to change.
            doc.paletteFill({1, 16, 1, 20}, 9);
            doc.setLocked(locked);
            const Effect before = doc.effect();
            // Connected after the setup, so the loading and filling above are not recorded.
            Heard heard(doc);
            const bool refused = locked && c.lockCovers;
            EXPECT_EQ(c.edit(doc), !refused);
            if (refused) {
                EXPECT_TRUE(heard.said.isEmpty());
                EXPECT_EQ(doc.effect(), before);
            } else {
                EXPECT_EQ(heard.said, QStringList{QString::fromUtf8(c.heard)});
                EXPECT_NE(doc.effect(), before);
            }
        }
    }
}

TEST(EffectDocument, WithNoEffectNoEditHasAnythingToWorkOn) {
    for (const Case& c : cases()) {
        // Starting a new effect is the one entry that needs no effect to work on. QByteArray
        // compares the text; comparing the bare pointers would not.
        if (QByteArray(c.name) == "new effect") {
            continue;
        }
        SCOPED_TRACE(c.name);
        EffectDocument doc;
        Heard heard(doc);
        EXPECT_FALSE(c.edit(doc));
        EXPECT_TRUE(heard.said.isEmpty());
        EXPECT_FALSE(doc.hasEffect());
        EXPECT_FALSE(doc.graded());
        EXPECT_EQ(doc.effect().FrameCount(), 0);
    }
}

// Looks at the shown channels only, as hidden ones may keep greys. A failed ASSERT leaves just
// this helper, and the calling test goes on.
void expectOnlyDarkAndFull(const Effect& e) {
    for (int c = 1; c <= e.ChannelCount(); ++c) {
        for (int f = 1; f <= e.FrameCount(); ++f) {
            const int v = e.value(c, f);
            ASSERT_TRUE(v == 0 || v == 15) << "channel " << c << " frame " << f << ": " << v;
        }
    }
}

TEST(EffectDocument, AnOnOffEffectHoldsOnlyDarkAndFullWhateverTheEdit) {
    const FrameClipboard graded = clipOf(3, 40, 1, 30);
    for (uint8_t type : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(type));
        EffectDocument doc;
        doc.newEffect(type, 30);
        // 15 first, so that each fill of the two levels changes the cells.
        for (int k = 15; k <= 30; ++k) {
            const int v = k % 16;
            EXPECT_EQ(doc.paletteFill({1, 2, 1, 30}, uint8_t(v)), v == 0 || v == 15) << v;
        }
        EXPECT_FALSE(doc.fade({1, 8, 1, 30}, true));
        EXPECT_FALSE(doc.fade({1, 8, 1, 30}, false));
        EXPECT_TRUE(doc.press(3, 3, true));
        EXPECT_EQ(doc.effect().value(3, 3), 15);
        EXPECT_TRUE(doc.paste(graded, 1));
        expectOnlyDarkAndFull(doc.effect());
        // Only the fifteens of the pasted frames light: channel 1, frame 14 had (1 + 14) % 16.
        EXPECT_EQ(doc.effect().value(1, 14), 15);
        QString error;
        EXPECT_TRUE(doc.addFrames(10, &error));
        expectOnlyDarkAndFull(doc.effect());
    }
}

TEST(EffectDocument, OpeningAnOnOffFileWithGreysMendsTheShownChannelsAndSaysSo) {
    TempDir dir;
    // Type 0, 2 frames; channel c, frame f holds (c * 5 + f) % 16.
    QByteArray bytes = QByteArray::fromHex("000200");
    for (int c = 1; c <= 16; ++c) {
        for (int f = 1; f <= 2; ++f) {
            bytes.append(char((c * 5 + f) % 16));
        }
    }
    EffectDocument doc;
    QString error;
    QString notice;
    ASSERT_TRUE(doc.open(dir.write(QStringLiteral("grey.eff"), bytes), &error, &notice));
    EXPECT_TRUE(notice.contains(QStringLiteral("grey.eff"))) << notice.toStdString();
    expectOnlyDarkAndFull(doc.effect());
    EXPECT_EQ(doc.effect().value(6, 1), 15);                 // (6 * 5 + 1) % 16 stays lit
    EXPECT_EQ(doc.effect().value(2, 1), 0);                  // 11 went dark
    EXPECT_EQ(doc.effect().value(12, 1), (12 * 5 + 1) % 16); // hidden, kept as read
    // What the editor holds is no longer what the file holds: closing it must ask.
    EXPECT_TRUE(doc.isModified());

    // A clean on/off file and a graded one open without a word and as they are.
    QByteArray clean = QByteArray::fromHex("010100") + QByteArray(16, 0);
    // With one frame each channel is a single byte after the 3 header bytes, so offset 2 is
    // channel 3. It is lit to show that 15 needs no mending.
    clean[3 + 2] = 15;
    ASSERT_TRUE(doc.open(dir.write(QStringLiteral("clean.eff"), clean), &error, &notice));
    // The variable still held the message about grey.eff, so this also checks that open clears an
    // old notice.
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_FALSE(doc.isModified());
    QByteArray graded = bytes;
    // The same greys under type 2, a graded type, are valid, so they must come back byte for byte.
    graded[0] = 2;
    ASSERT_TRUE(doc.open(dir.write(QStringLiteral("graded.eff"), graded), &error, &notice));
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(encodeEffect(doc.effect()), graded);
}

TEST(EffectDocument, TheFileNameFollowsOpeningAndSavingThatWorked) {
    TempDir dir;
    EffectDocument doc;
    doc.newEffect(3, 4);
    Heard heard(doc);
    QString error;
    const QString out = dir.path(QStringLiteral("out.eff"));
    ASSERT_TRUE(doc.save(out, &error));
    EXPECT_EQ(doc.fileName(), out);
    // out.eff is a plain file, so nothing can be created beneath it and the save has to fail.
    EXPECT_FALSE(doc.save(dir.path(QStringLiteral("out.eff/inner.eff")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.fileName(), out);
    QString notice;
    EXPECT_FALSE(doc.open(dir.path(QStringLiteral("missing.eff")), &error, &notice));
    EXPECT_EQ(doc.fileName(), out);
    doc.newEffect(0, 2);
    EXPECT_EQ(doc.fileName(), QString()) << "a new effect is no file's yet";
    // One text for the save that worked and one for the new effect; the failed save and the failed
    // open announce nothing.
    EXPECT_EQ(heard.said, QStringList({"saved", "loaded"}));
}

TEST(EffectDocument, AddingFramesStopsAt32000AndTheCountsFollowTheData) {
    EffectDocument doc;
    doc.newEffect(2, 31990);
    QString error;
    // 31990 + 11 = 32001 is one too many and adds nothing at all, rather than filling up to the
    // limit; 10 more reach 32000 exactly.
    EXPECT_FALSE(doc.addFrames(11, &error));
    EXPECT_EQ(error, QStringLiteral("Общее число кадров превышает допустимое"));
    EXPECT_EQ(doc.effect().FrameCount(), 31990);
    EXPECT_TRUE(doc.addFrames(10, &error));
    EXPECT_EQ(doc.effect().FrameCount(), 32000);
    EXPECT_EQ(encodeEffect(doc.effect()).size(), 3 + 16 * 32000);
}

} // namespace

TEST(EffectDocument, AfterARestoredCopyTheNextNewOrOpenedEffectStartsClean) {
    TempDir dir;
    const QString clean = dir.write(QStringLiteral("clean.eff"), encodeEffect(Effect(3, 2)));
    // Both ways of replacing the content. The ASSERT inside the second returns from the lambda
    // only, which is why these return void.
    const std::function<void(EffectDocument&)> next[] = {
        [](EffectDocument& doc) { doc.newEffect(3, 4); },
        [&clean](EffectDocument& doc) {
            QString error;
            QString notice;
            ASSERT_TRUE(doc.open(clean, &error, &notice));
        },
    };
    for (const auto& make : next) {
        EffectDocument doc;
        QString error;
        // Restored bytes count as unsaved work even though a file name comes with them, so the
        // document starts out modified.
        ASSERT_TRUE(doc.restore(encodeEffect(Effect(3, 1)), clean, &error));
        ASSERT_TRUE(doc.isModified());
        make(doc);
        EXPECT_FALSE(doc.isModified());
    }
}
