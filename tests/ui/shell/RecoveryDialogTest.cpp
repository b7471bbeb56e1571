/*
 * Checks that the recovery dialog lists the copies it is given and reports the user's decision
 * through a callback. Each way of ending it is tried on a new dialog, with fake prompts answering
 * the question that deleting asks first. A refused deletion must report nothing and leave the
 * dialog open.
 */
#include "FakePrompts.h"
#include "frmRecovery.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(RecoveryDialog, ListsTheCopiesAndGivesOneAnswerHoweverItEnds) {
    using Choice = frmRecovery::Choice;
    // Only the delete button may lead to Discard; closing the dialog or pressing Escape puts the
    // decision off, so the copies are not given up by accident.
    const struct {
        const char* name;
        std::function<void(frmRecovery&)> act;
        Choice expected;
    } table[] = {
        {"Enter", [](frmRecovery& d) { QTest::keyClick(&d, Qt::Key_Return); }, Choice::Restore},
        {"«Восстановить»", [](frmRecovery& d) { d.cmdRestore->click(); }, Choice::Restore},
        {"«Удалить»", [](frmRecovery& d) { d.cmdDelete->click(); }, Choice::Discard},
        {"«Позже»", [](frmRecovery& d) { d.cmdLater->click(); }, Choice::Later},
        {"the close box", [](frmRecovery& d) { d.close(); }, Choice::Later},
        {"Escape", [](frmRecovery& d) { QTest::keyClick(&d, Qt::Key_Escape); }, Choice::Later},
    };
    // The second copy has no path, which the list must show as "без имени".
    const std::vector<RecoveryCopy> copies = {
        {QStringLiteral("effect"),
         QStringLiteral("/shows/run.eff"),
         QDateTime(QDate(2026, 12, 21), QTime(23, 5, 9)),
         {},
         {}},
        {QStringLiteral("project"), {}, QDateTime(QDate(2026, 12, 21), QTime(22, 0)), {}, {}},
    };
    for (const auto& row : table) {
        // Collecting the answers in a vector catches a second call too, for example one from the
        // button and another from the closing that follows.
        std::vector<Choice> answers;
        FakePrompts prompts;
        // Rows other than the delete one leave this answer unused; the prompts are made anew for
        // each row, so it cannot carry over.
        prompts.answers.push_back(Prompts::Answer::Yes); // «Удалить» asks first
        frmRecovery dialog(copies, prompts, [&answers](Choice c) { answers.push_back(c); });
        dialog.show();
        ASSERT_EQ(dialog.List1->topLevelItemCount(), 2);
        EXPECT_EQ(dialog.List1->topLevelItem(0)->text(0), QStringLiteral("эффект: /shows/run.eff"));
        EXPECT_EQ(dialog.List1->topLevelItem(0)->text(1), QStringLiteral("21.12.2026 23:05:09"));
        EXPECT_EQ(dialog.List1->topLevelItem(1)->text(0), QStringLiteral("проект: без имени"));
        row.act(dialog);
        EXPECT_EQ(answers, std::vector<Choice>{row.expected}) << row.name;
        EXPECT_FALSE(dialog.isVisible()) << row.name;
    }
}

TEST(RecoveryDialog, DeleteAsksAndANoKeepsTheOfferOpen) {
    const std::vector<RecoveryCopy> copies = {
        {QStringLiteral("project"), {}, QDateTime(QDate(2026, 12, 21), QTime(22, 0)), {}, {}}};
    std::vector<frmRecovery::Choice> answers;
    FakePrompts prompts;
    frmRecovery dialog(copies, prompts,
                       [&answers](frmRecovery::Choice c) { answers.push_back(c); });
    dialog.show();
    dialog.cmdDelete->click(); // answered No
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Восстановление"));
    // After a No the callback must stay uncalled, so that the user can still choose.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(dialog.isVisible());
}
