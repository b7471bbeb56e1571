#include "EditorFixture.h"

#include "AddFrames.h"
#include "EffectMaster.h"
#include "ProjectDocument.h"
#include "SettingsSandbox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class WizardTest : public EditorTest {
protected:
    SettingsSandbox sandbox;
    // Presses the editor's button and finds the dialog by its object name, so a test can call it
    // again to reopen the wizard after closing it.
    EffectMaster* wizard() {
        control("Command5")->click();
        EffectMaster* w = editor->findChild<EffectMaster*>(QStringLiteral("EffectMaster"));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    // The helpers take any widget, because both dialogs use the same names for the length field
    // and the time label.
    static QLineEdit* text(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    static QString label(QWidget* w) {
        return w->findChild<QLabel*>(QStringLiteral("Label3"))->text();
    }
    static void click(QWidget* w, const char* name) {
        w->findChild<QPushButton*>(QLatin1String(name))->click();
    }
};

TEST_F(WizardTest, FirstOpeningOffersTheFirstTypeAnd100Frames) {
    EffectMaster* w = wizard();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Мастер Эффектов"));
    EXPECT_TRUE(w->isModal());
    EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("Option1_0"))->isChecked());
    EXPECT_EQ(text(w)->text(), QStringLiteral("100"));
    EXPECT_EQ(label(w), QStringLiteral(" 0мин 10сек"));
}

TEST_F(WizardTest, TheLengthIsReadyForTypingOverIt) {
    EffectMaster* w = wizard();
    ASSERT_EQ(w->focusWidget(), text(w));
    EXPECT_EQ(text(w)->selectedText(), QStringLiteral("100"));
    // The keys go to the focused field without clearing it first, so "40" results only if the old
    // length was selected and gets replaced.
    QTest::keyClicks(w->focusWidget(), QStringLiteral("40"));
    EXPECT_EQ(text(w)->text(), QStringLiteral("40"));
}

TEST_F(WizardTest, TheTypedLengthIsLimitedRoundedAndTimed) {
    EffectMaster* w = wizard();
    struct Case {
        const char* typed;
        const char* shown;
        int frames;
        const char* time;
    } cases[] = {
        {"40000", "32000", 32000, " 53мин 20сек"},  {"15", "15", 15, " 0мин 1сек"},
        {"25.5", "25.5", 26, " 0мин 2сек"},         {"24.5", "24.5", 24, " 0мин 2сек"},
        {"70кадров", "70кадров", 70, " 0мин 7сек"}, {"-5", "0", 0, " 0мин 0сек"},
    };
    // A length beyond the limits is rewritten in the field: 40000 becomes 32000 and -5 becomes 0.
    // Other entries stay as typed and only the count is worked out: halves go to the even number
    // (25.5 to 26, 24.5 to 24), and 70 is read from the front of a text. The time drops part
    // seconds, so 15 frames show 1 second.
    for (const Case& c : cases) {
        text(w)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(text(w)->text(), QString::fromUtf8(c.shown)) << c.typed;
        // The state follows the typing itself, with no press of OK.
        EXPECT_EQ(state.WizardFrames, c.frames) << c.typed;
        EXPECT_EQ(label(w), QString::fromUtf8(c.time)) << c.typed;
    }
}

TEST_F(WizardTest, OkMakesADarkEffectOfTheChosenTypeAndLength) {
    open(effectImage(3, 5)); // something the new effect must not be taken for
    EffectMaster* w = wizard();
    w->findChild<QRadioButton*>(QStringLiteral("Option1_0"))->click();
    text(w)->setText(QStringLiteral("100"));
    click(w, "Command2");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(effect().EffectType(), 0);
    EXPECT_EQ(grid()->Rows(), 9);
    EXPECT_EQ(grid()->Cols(), 101);
    EXPECT_FALSE(control("Command10")->isEnabled());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор Эффектов без имени"));

    // Its first save asks for a name, in the folder of the effect before it.
    const QString out = dir.path(QStringLiteral("new.eff"));
    prompts.files.push_back(out);
    editor->saveEffect();
    EXPECT_EQ(prompts.fileDialogs().back().start,
              (DialogMemory::Start{QFileInfo(out).absolutePath(), QString()}));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор Эффектов ") + out);
    QByteArray expected = effectImage(0, 100);
    expected.replace(3, 1600, QByteArray(1600, 0));
    EXPECT_EQ(TempDir::read(out), expected);
}

TEST_F(WizardTest, CancelChangesNothingAndALengthBelowOneIsRefused) {
    open(effectImage(3, 5));
    const Effect before = effect();
    EffectMaster* w = wizard();
    click(w, "Command1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(effect(), before);

    w = wizard();
    // A text with no number in it counts as a length below one. The wizard stays open after the
    // message so the entry can be corrected.
    text(w)->setText(QStringLiteral("abc"));
    click(w, "Command2");
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_EQ(effect(), before);
}

TEST_F(WizardTest, TheLastChoiceOutlivesTheEditorWindow) {
    EffectMaster* w = wizard();
    w->findChild<QRadioButton*>(QStringLiteral("Option1_2"))->click();
    text(w)->setText(QStringLiteral("250"));
    // Command1 cancels, yet the type and length must be remembered all the same.
    click(w, "Command1");
    // Deleting the editor takes its wizard along, so what the next one shows can only come from
    // the state.
    delete editor.data();
    editor = new EffEditor(state, prompts, [this]() -> SceneTarget& { return scene; });
    editor->show();
    w = wizard();
    EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("Option1_2"))->isChecked());
    EXPECT_EQ(text(w)->text(), QStringLiteral("250"));
    click(w, "Command2");
    EXPECT_EQ(effect().EffectType(), 2);
    EXPECT_EQ(effect().FrameCount(), 250);
}

TEST_F(WizardTest, TheLastChoiceOutlivesTheProgram) {
    EffectMaster* w = wizard();
    w->findChild<QRadioButton*>(QStringLiteral("Option1_3"))->click();
    text(w)->setText(QStringLiteral("640"));
    click(w, "Command2");
    // The next start: a fresh shared state and a fresh editor.
    delete editor.data();
    MainModule next;
    editor = new EffEditor(next, prompts, [this]() -> SceneTarget& { return scene; });
    editor->show();
    w = wizard();
    EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("Option1_3"))->isChecked());
    EXPECT_EQ(text(w)->text(), QStringLiteral("640"));
    click(w, "Command1");
    delete editor.data();
}

class AddFramesTest : public WizardTest {
protected:
    AddFrames* dialog() {
        action("mnuAddFrames")->trigger();
        AddFrames* d = editor->findChild<AddFrames*>(QStringLiteral("AddFrames"));
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
};

TEST_F(AddFramesTest, OpensAtTenAndStepsByTenWithinItsLimits) {
    editor->NewEffect(3, 10);
    AddFrames* d = dialog();
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->AddCount, 10);
    EXPECT_EQ(text(d)->text(), QStringLiteral("10"));
    EXPECT_EQ(label(d), QStringLiteral(" 0мин 1сек"));
    // A press of the button writes the new number with a space before it, " 20", whereas a typed
    // number keeps its form.
    click(d, "Command1");
    EXPECT_EQ(text(d)->text(), QStringLiteral(" 20"));
    EXPECT_EQ(d->AddCount, 20);

    const struct {
        const char* typed;
        const char* button;
        const char* shown;
        int count;
    } cases[] = {
        {"995", "Command1", " 1000", 1000}, {"5", "Command2", " 0", 0},    {"-3", nullptr, "0", 0},
        {"2000", nullptr, "1000", 1000},    {"12.5", nullptr, "12.5", 12}, {"x", nullptr, "x", 0},
    };
    // The rows share one dialog, but each sets the text anew and so does not depend on the one
    // before. A step stops at the limits: 995 + 10 gives 1000 and 5 - 10 gives 0. A null button
    // means the typing alone is tested.
    for (const auto& c : cases) {
        text(d)->setText(QString::fromUtf8(c.typed));
        if (c.button) {
            click(d, c.button);
        }
        EXPECT_EQ(text(d)->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(d->AddCount, c.count) << c.typed;
    }
    EXPECT_EQ(label(d), QStringLiteral(" 0мин 0сек"));
}

TEST_F(AddFramesTest, OkAppendsFramesAndClosesButNotForNone) {
    editor->NewEffect(3, 10);
    QPointer<AddFrames> d = dialog();
    text(d)->setText(QStringLiteral("0"));
    click(d, "OKButton");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(effect().FrameCount(), 10);
    text(d)->setText(QStringLiteral("30"));
    QTest::keyClick(text(d), Qt::Key_Return); // Enter is OK, not "+"
    EXPECT_EQ(effect().FrameCount(), 40);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());

    // Text that is no number is named; nothing is added.
    d = dialog();
    text(d)->setText(QStringLiteral("abc"));
    click(d, "OKButton");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Число кадров: нужно число от 1 до 1000"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(effect().FrameCount(), 40);
    click(d, "CancelButton");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    d = dialog();
    EXPECT_EQ(d->AddCount, 10); // a new opening starts afresh
    click(d, "CancelButton");
    EXPECT_EQ(effect().FrameCount(), 40);
}

} // namespace

// With beat marks 429 ms apart (near 140 a minute) both dialogs offer the length in beats: beats
// typed give round(beats x interval / 100 ms) frames and stay as typed; frames typed show their
// beats with one decimal. The marks are the project's music's as they are when a dialog opens.
TEST_F(AddFramesTest, WithBeatMarksLengthsCanBeGivenInBeats) {
    struct Case {
        const char* beats;  // typed into the beats field, or null
        const char* frames; // typed into the frame count, or null
        const char* shownFrames;
        const char* shownBeats;
        const char* word; // the label after the beats, in the form the number asks for
    };
    const Case cases[] = {
        {"4", nullptr, "17", "4", "удара"},    {"2,5", nullptr, "11", "2,5", "удара"},
        {"1.5", nullptr, "6", "1.5", "удара"}, {"0", nullptr, "0", "0", "ударов"},
        {"5", nullptr, "21", "5", "ударов"},   {"21", nullptr, "90", "21", "удар"},
        {"11", nullptr, "47", "11", "ударов"}, {nullptr, "30", "30", "7,0", "удара"},
        {nullptr, "13", "13", "3,0", "удара"}, {nullptr, "100", "100", "23,3", "удара"},
    };
    ProjectDocument project(state);
    editor->setMusic(project.music());
    const QString song = dir.path(QStringLiteral("song.wav"));
    const std::vector<int> marks{0, 429, 858, 1287, 1716, 2145, 2574, 3003, 3432};
    project.setMusic(ProjectMusic{song, 0, marks});
    editor->NewEffect(3, 10);
    EffectMaster* w = wizard();
    AddFrames* d = dialog();
    for (QWidget* dialog : {static_cast<QWidget*>(w), static_cast<QWidget*>(d)}) {
        QLineEdit* beats = dialog->findChild<QLineEdit*>(QStringLiteral("txtBeats"));
        ASSERT_TRUE(beats && beats->isVisible());
        const QLabel* word = dialog->findChild<QLabel*>(QStringLiteral("lblBeats"));
        for (const Case& c : cases) {
            if (c.beats) {
                beats->clear();
                QTest::keyClicks(beats, QString::fromUtf8(c.beats));
            } else {
                text(dialog)->setText(QString::fromUtf8(c.frames));
            }
            EXPECT_EQ(text(dialog)->text(), QString::fromUtf8(c.shownFrames)) << c.beats;
            EXPECT_EQ(beats->text(), QString::fromUtf8(c.shownBeats)) << c.beats;
            EXPECT_EQ(word->text(), QString::fromUtf8(c.word)) << c.shownBeats;
        }
    }
    click(w, "Command1");

    // Where the marks tell bars of three, the length can be counted in bars as well.
    project.setMusic(ProjectMusic{song, 0, marks, false, {0, 1287, 2574}});
    editor->NewEffect(3, 10);
    w = wizard();
    d = dialog();
    for (QWidget* dialog : {static_cast<QWidget*>(w), static_cast<QWidget*>(d)}) {
        QLineEdit* beats = dialog->findChild<QLineEdit*>(QStringLiteral("txtBeats"));
        auto* unit = dialog->findChild<QComboBox*>(QStringLiteral("cboBeatUnit"));
        ASSERT_TRUE(unit && unit->isVisible());
        EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("lblBeats"))->isVisible());
        unit->setCurrentIndex(1);
        beats->clear();
        QTest::keyClicks(beats, QStringLiteral("2"));
        EXPECT_EQ(text(dialog)->text(), QStringLiteral("26")); // six beats at 140 a minute
        EXPECT_EQ(unit->currentText(), QStringLiteral("такта"));
        unit->setCurrentIndex(0);
        EXPECT_EQ(beats->text(), QStringLiteral("6,1"));
        EXPECT_EQ(unit->currentText(), QStringLiteral("удара"));
    }
    click(w, "Command1");
    project.setMusic(std::nullopt);
    EXPECT_FALSE(wizard()->findChild<QLineEdit*>(QStringLiteral("txtBeats"))->isVisible());
    EXPECT_FALSE(dialog()->findChild<QLineEdit*>(QStringLiteral("txtBeats"))->isVisible());
}
