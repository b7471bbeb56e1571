/*
 * Checks the recent files list in two halves: the pure function that places a path in a list, and
 * the object that keeps named lists in the settings. The second half works in a settings sandbox
 * with one file that exists and one that does not.
 */
#include "RecentFiles.h"
#include "SettingsSandbox.h"
#include "TempDir.h"

#include <gtest/gtest.h>

TEST(RecentFiles, NewestFirstOnceEachAndNoMoreThanEight) {
    const struct {
        const char* name;
        QStringList before;
        QString added;
        QStringList after;
    } table[] = {
        {"the first file", {}, "/a", {"/a"}},
        {"a new file goes first", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
        {"a listed file moves up", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
        {"the oldest falls off",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         "/9",
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
    };
    for (const auto& row : table) {
        // Adding moves a listed path to the front instead of repeating it; with eight entries,
        // "/9" pushes out "/8".
        EXPECT_EQ(RecentFiles::withAdded(row.before, row.added), row.after) << row.name;
    }
}

TEST(RecentFiles, ListsAreKeptInTheSettingsApartAndMarkFilesGoneFromTheDisk) {
    const SettingsSandbox sandbox;
    const TempDir dir;
    const QString kept = dir.write("kept.prj", " 0 \r\n 0 \r\n 0 \r\n");
    const QString gone = dir.path("gone.prj");
    RecentFiles projects(QStringLiteral("projects"));
    projects.add(gone);
    projects.add(kept);

    // A newly made object has to get the list from the settings, so this proves that adding stored
    // it. Missing files stay listed and are only marked.
    const std::vector<RecentFiles::Entry> read = RecentFiles(QStringLiteral("projects")).entries();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].path, kept);
    EXPECT_FALSE(read[0].missing);
    EXPECT_EQ(read[1].path, gone);
    EXPECT_TRUE(read[1].missing);
    EXPECT_TRUE(RecentFiles(QStringLiteral("effects")).paths().isEmpty());

    projects.remove(gone);
    EXPECT_EQ(RecentFiles(QStringLiteral("projects")).paths(), QStringList{kept});
}
