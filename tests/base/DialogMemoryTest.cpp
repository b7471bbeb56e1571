#include "DialogMemory.h"
#include "FakePrompts.h"
#include "SettingsSandbox.h"

#include <gtest/gtest.h>

namespace {

const QString Effects = QStringLiteral("Эффекты *.eff|*.eff");
const QString Scenes = QStringLiteral("*.scn|*.scn");

using Purpose = DialogMemory::Purpose;
using Start = DialogMemory::Start;

} // namespace

TEST(DialogStart, EachDialogStartsBesideItsDocumentOrWhereItsKindWasLastChosen) {
    SettingsSandbox sandbox;
    DialogMemory::remember(Effects, QStringLiteral("/old/fx/a.eff"));
    const struct {
        const char* what;
        const QString& filter;
        Purpose purpose;
        const char* document;
        const char* project;
        bool first;
        Start start;
    } cases[] = {
        {"a document saved at its own file",
         Effects,
         Purpose::SaveDocument,
         "/e/b.eff",
         "",
         false,
         {"/e", "b.eff"}},
        {"a new document: no name, where its kind was saved",
         Effects,
         Purpose::SaveDocument,
         "",
         "/shows/xmas/show.prj",
         true,
         {"/old/fx", ""}},
        {"a new document of a kind never chosen: beside the project",
         Scenes,
         Purpose::SaveDocument,
         "",
         "/shows/xmas/show.prj",
         true,
         {"/shows/xmas", ""}},
        {"a new document, no project: the last folder of any kind",
         Scenes,
         Purpose::SaveDocument,
         "",
         "",
         true,
         {"/old/fx", ""}},
        {"the first open: beside the project",
         Effects,
         Purpose::Open,
         "",
         "/shows/xmas/show.prj",
         true,
         {"/shows/xmas", ""}},
        {"the first open: beside the window's own document",
         Effects,
         Purpose::Open,
         "/e/b.eff",
         "/shows/xmas/show.prj",
         true,
         {"/e", ""}},
        {"a later open: the file last chosen",
         Effects,
         Purpose::Open,
         "/e/b.eff",
         "/shows/xmas/show.prj",
         false,
         {"/old/fx", "a.eff"}},
        {"the first open with no document: the file last chosen",
         Effects,
         Purpose::Open,
         "",
         "",
         true,
         {"/old/fx", "a.eff"}},
        {"nothing of the kind chosen yet: the last folder of any kind",
         Scenes,
         Purpose::Open,
         "",
         "",
         true,
         {"/old/fx", ""}},
        {"the first image written: beside the project",
         Scenes,
         Purpose::Save,
         "",
         "/shows/xmas/show.prj",
         true,
         {"/shows/xmas", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialogMemory::startOf(c.filter, c.purpose, QString::fromUtf8(c.document),
                                        QString::fromUtf8(c.project), c.first),
                  c.start)
            << c.what;
    }
}

// The first dialog of each kind in a run opens beside the project, whatever an earlier run
// chose; once a file of the kind is chosen, the next dialog starts at it. A cancelled dialog
// chooses nothing.
TEST(DialogStart, TheFirstDialogOfEachKindInARunOpensBesideTheProject) {
    SettingsSandbox sandbox;
    DialogMemory::remember(Effects, QStringLiteral("/yesterday/a.eff"));
    FakePrompts prompts;
    prompts.setProjectFile(QStringLiteral("/shows/xmas/show.prj"));
    prompts.files = {QString(), QStringLiteral("/fx/run.eff"), QString()};
    prompts.openFile(Effects);
    prompts.openFile(Effects);
    prompts.openFile(Effects);
    const std::vector<FakePrompts::Shown> dialogs = prompts.fileDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].start, (Start{"/shows/xmas", ""}));
    EXPECT_EQ(dialogs[1].start, (Start{"/shows/xmas", ""}));
    EXPECT_EQ(dialogs[2].start, (Start{"/fx", "run.eff"}));
    EXPECT_EQ(DialogMemory::lastPath(Effects), QStringLiteral("/fx/run.eff"));
}
