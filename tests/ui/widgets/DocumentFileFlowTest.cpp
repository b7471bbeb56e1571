#include "DocumentFileFlow.h"
#include "FakePrompts.h"
#include "RecentFiles.h"
#include "SettingsSandbox.h"
#include "TempDir.h"

#include <gtest/gtest.h>

// Only a file that was really opened or saved may be offered again; a failure is told in the
// document's own words, and a cancelled dialog asks the document for nothing.
TEST(DocumentFileFlow, OnlyAFileOpenedOrSavedJoinsTheRecentFilesAndEveryFailureIsTold) {
    const QString Kind = QStringLiteral("effects");
    const struct {
        const char* name;
        bool open;
        bool dialogAnswered; // the save dialog gives a name
        bool documentDoes;   // the document's read or write succeeds
        bool result;
        bool documentAsked;
    } table[] = {
        {"an open that fails", true, false, false, false, true},
        {"an open", true, false, true, true, true},
        {"a save cancelled", false, false, true, false, false},
        {"a save that fails", false, true, false, false, true},
        {"a save", false, true, true, true, true},
    };
    for (const auto& row : table) {
        SettingsSandbox settings;
        TempDir dir;
        FakePrompts prompts;
        const QString path = dir.path(QStringLiteral("a.eff"));
        if (row.dialogAnswered) {
            prompts.files.push_back(path);
        }
        bool asked = false;
        const auto document = [&](const QString& file, QString* error) {
            asked = true;
            EXPECT_EQ(file, path) << row.name;
            *error = QStringLiteral("Не удалось прочитать файл");
            return row.documentDoes;
        };
        DocumentFileFlow flow(prompts, QStringLiteral("Эффекты *.eff|*.eff"), Kind);
        const bool done = row.open ? flow.open(path, document) : flow.save({}, document);

        EXPECT_EQ(done, row.result) << row.name;
        EXPECT_EQ(asked, row.documentAsked) << row.name;
        const bool told = row.documentAsked && !row.documentDoes;
        EXPECT_EQ(prompts.messageTexts(),
                  told ? QStringList{QStringLiteral("Не удалось прочитать файл")} : QStringList())
            << row.name;
        EXPECT_EQ(RecentFiles(Kind).paths(), row.result ? QStringList{path} : QStringList())
            << row.name;
    }
}
