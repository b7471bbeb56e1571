/*
 * Checks the question about unsaved changes at the points where an effect would be lost: closing
 * the editor, opening another effect and starting the wizard. Each test starts from an effect
 * changed by one press, queues any answers before the action that asks for them, and then looks at
 * the messages shown and at the effect, the file or the editor that is left.
 */
#include "EditorFixture.h"
#include "EffectMaster.h"

namespace {

using Answer = Prompts::Answer;

// An editor holding an effect with one unsaved press; the question's answer comes first, then
// the save dialog's path when it is shown.
class EffectQuestion : public EditorTest {
protected:
    void SetUp() override {
        open(effectImage(3, 10));
        press(1, 1);
        // Taken after the press: the bytes a save must write and a cancelled question must leave
        // alone.
        changed = encodeEffect(effect());
        prompts.shown.clear();
    }
    void answer(Answer a, const QString& savePath = {}) {
        prompts.answers = {a};
        // Only Yes leads to the save dialog. An empty path there stands for a cancelled dialog.
        if (a == Answer::Yes) {
            prompts.files.push_back(savePath);
        }
    }
    void expectAsked() {
        ASSERT_FALSE(prompts.messages().empty());
        EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Сохранить изменения эффекта?"));
        EXPECT_EQ(prompts.messages()[0].buttons, Prompts::Buttons::YesNoCancel);
    }

    QByteArray changed;
};

} // namespace

TEST_F(EffectQuestion, ClosingTheEditorAsksAndOnlyCancelOrAFailedSaveKeepItOpen) {
    const struct Case {
        const char* name;
        Answer answer;
        bool saveGiven;
        bool closes;
    } cases[] = {
        {"Отмена", Answer::Cancel, false, false},
        {"Да, save cancelled", Answer::Yes, false, false},
        {"Да", Answer::Yes, true, true},
    };
    // The cases share one editor, so the one that closes it has to come last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString saved = dir.path(QStringLiteral("saved.eff"));
        prompts.shown.clear();
        answer(c.answer, c.saveGiven ? saved : QString());
        action("mnuExit")->trigger();
        expectAsked();
        // The closed window is freed by a deferred delete; once that is delivered, the editor
        // pointer turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(editor.isNull(), c.closes);
        if (c.closes) {
            EXPECT_EQ(TempDir::read(saved), changed);
        } else {
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(encodeEffect(effect()), changed);
            EXPECT_TRUE(editor->document().isModified());
        }
    }
}

TEST_F(EffectQuestion, NoClosesWithoutSaving) {
    answer(Answer::No);
    editor->close();
    expectAsked();
    EXPECT_EQ(prompts.messages().size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

TEST_F(EffectQuestion, OpeningAnotherEffectAsksFirst) {
    const QString other = dir.write(QStringLiteral("other.eff"), effectImage(3, 20));
    answer(Answer::Cancel);
    prompts.files = {other};
    editor->openEffect();
    expectAsked();
    EXPECT_EQ(encodeEffect(effect()), changed);
    EXPECT_EQ(prompts.files.size(), 1u); // the open dialog was not shown

    prompts.shown.clear();
    answer(Answer::No);
    // The path queued for the first try was not used, so this open takes it.
    editor->openEffect();
    expectAsked();
    EXPECT_EQ(effect().FrameCount(), 20);
    EXPECT_FALSE(editor->document().isModified());
    EXPECT_EQ(editor->document().stepCount(), 0);
}

TEST_F(EffectQuestion, TheWizardAsksFirst) {
    answer(Answer::Cancel);
    control("Command5")->click();
    expectAsked();
    EXPECT_EQ(editor->findChild<EffectMaster*>(QStringLiteral("EffectMaster")), nullptr);

    answer(Answer::No);
    control("Command5")->click();
    EffectMaster* wizard = editor->findChild<EffectMaster*>(QStringLiteral("EffectMaster"));
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    wizard->close();
}

TEST_F(EffectQuestion, AnUnchangedEffectClosesWithoutAWord) {
    // Undoing the one press brings the effect back to its unmodified state, so there is nothing to
    // ask.
    editor->document().undo();
    editor->close();
    EXPECT_TRUE(prompts.messages().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}
