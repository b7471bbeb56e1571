#include "EditorFixture.h"
#include "Indicators.h"

#include "Artwork.h"
#include "EffectCells.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QToolTip>

#include <functional>

namespace {

using Answer = Prompts::Answer;

// The project says type 0 and the file type 2, and the file must win: 8 channels plus the header
// row give 9 rows, 40 frames plus the header column give 41.
TEST_F(EditorTest, OpeningShowsTheFilesLayoutWhateverTheProjectType) {
    state.ProjectType = 0;
    open(effectImage(2, 40));
    EXPECT_EQ(grid()->Rows(), 9);
    EXPECT_EQ(grid()->Cols(), 41);
    EXPECT_EQ(effect().ChannelCount(), 8);
    EXPECT_TRUE(control<QLabel>("Picture1_7")->isEnabled());
    EXPECT_TRUE(control("Command10")->isEnabled());
    EXPECT_TRUE(control("Command11")->isEnabled());
    EXPECT_EQ(editor->preview().ProgressBar1->maximum(), 40);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор Эффектов ") + dir.path("e.eff"));
    // `shown` records file dialogs as well as message boxes, so its first entry is the open dialog
    // with its filter; `messages()` leaves the file dialogs out.
    EXPECT_EQ(prompts.shown.front().text, QStringLiteral("Эффекты *.eff|*.eff"));
    // Channel 3, frame 5 holds (9 + 5) % 16 = 14, so the expected colour is the editor's grey for
    // 14.
    EXPECT_EQ(colorAt(3, 5), indicatorColor((3 * 3 + 5) % 16, GreyRule::Editor));

    // A 16-channel effect after an 8-channel one brings rows 9..16 back with their numbers.
    open(effectImage(1, 10));
    EXPECT_EQ(grid()->Rows(), 17);
    EXPECT_FALSE(control<QLabel>("Picture1_7")->isEnabled());
    EXPECT_FALSE(control("Command10")->isEnabled());
    grid()->viewport()->grab(); // paints every visible cell, the channel numbers included
    // The last channel row must end inside the viewport, so that all 16 channels can be seen
    // without scrolling down.
    EXPECT_TRUE(grid()->geometryOfCells().cellRect(16, 0).bottom() < grid()->viewport()->height());
}

// Loading must be all or nothing: a file that is refused may not leave a half-replaced effect, a
// resized grid or a new caption behind.
TEST_F(EditorTest, ADamagedFileLeavesEffectGridAndCaptionAsTheyWere) {
    open(effectImage(3, 20), QStringLiteral("good.eff"));
    select(2, 3, 2, 3);
    const Effect before = effect();
    const QString caption = editor->windowTitle();
    QByteArray bright = effectImage(0, 5);
    // Three bytes stand ahead of the cells, so this sets the eighth cell byte to 200, far above
    // the highest brightness of 15. The length of the file stays right, so only a check of the
    // values can refuse it.
    bright[3 + 7] = char(200);
    const QByteArray damaged[] = {QByteArray(1, 0), effectImage(1, 8).chopped(3),
                                  QByteArray::fromHex("00ff7f"), bright};
    for (const QByteArray& bytes : damaged) {
        // The record is emptied on each round, so the single message counted below belongs to this
        // file and not to an earlier one.
        prompts.shown.clear();
        open(bytes, QStringLiteral("bad.eff"));
        // This is an ASSERT because the lines below index the first message; with an empty record
        // the test has to stop here.
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
        EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Critical);
        EXPECT_TRUE(prompts.messages()[0].text.contains(QStringLiteral("bad.eff")));
        EXPECT_EQ(effect(), before);
        EXPECT_EQ(grid()->Cols(), 21);
        EXPECT_EQ(grid()->Rows(), 17);
        EXPECT_EQ(editor->windowTitle(), caption);
    }
    // A missing file is refused the same way; a cancelled dialog says nothing.
    prompts.shown.clear();
    // One name is queued for two calls of `openEffect`. The first call takes the missing file and
    // reports it, the second finds the queue empty and counts as cancelled, so one message in all
    // is expected.
    prompts.files.push_back(dir.path(QStringLiteral("missing.eff")));
    editor->openEffect();
    editor->openEffect();
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(effect(), before);
}

TEST_F(EditorTest, SavingWritesTheFileAndSetsTheCaptionOnlyWhenItWorked) {
    open(effectImage(5, 30));
    const QString out = dir.path(QStringLiteral("out.eff"));
    prompts.files.push_back(out);
    editor->saveEffect();
    EXPECT_EQ(TempDir::read(out), effectImage(5, 30));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор Эффектов ") + out);

    // A new effect belongs to no file, and a save that fails leaves it so.
    editor->NewEffect(0, 100);
    const QString unnamed = QStringLiteral("Редактор Эффектов без имени");
    EXPECT_EQ(editor->windowTitle(), unnamed);
    prompts.files.push_back(dir.path(QStringLiteral("out.eff/inner.eff")));
    editor->saveEffect();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_EQ(editor->windowTitle(), unnamed);
    EXPECT_EQ(TempDir::read(out), effectImage(5, 30));

    editor->saveEffect(); // cancelled
    EXPECT_EQ(prompts.messages().size(), 1u);
}

// Saving a new effect under the name of a file that is there replaces it only after a Да; Нет
// brings the dialog back to choose another name. An opened effect saved back to its own file
// is not asked about.
TEST_F(EditorTest, ReplacingAnotherFileAsksFirst) {
    open(effectImage(3, 5), QStringLiteral("a.eff"));
    const QString a = dir.path(QStringLiteral("a.eff"));
    editor->NewEffect(3, 7);
    press(1, 1);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор Эффектов без имени*"));

    prompts.files = {a, a};
    prompts.answers = {Answer::No};
    editor->findChild<QAction*>(QStringLiteral("mnuSave"))->trigger();
    const std::vector<FakePrompts::Shown> dialogs = prompts.fileDialogs();
    ASSERT_EQ(dialogs.size(), 4u) << "open, save, and the save dialog again after each Нет";
    EXPECT_EQ(dialogs[1].start, (DialogMemory::Start{QFileInfo(a).absolutePath(), QString()}));
    EXPECT_EQ(dialogs[2].start, (DialogMemory::Start{QFileInfo(a).absolutePath(), "a.eff"}));
    ASSERT_EQ(prompts.messages().size(), 2u);
    for (const FakePrompts::Shown& asked : prompts.messages()) {
        EXPECT_EQ(asked.text, QStringLiteral("Файл %1 уже есть. Заменить его?").arg(a));
        EXPECT_EQ(asked.title, QStringLiteral("Замена файла"));
        EXPECT_EQ(asked.buttons, Prompts::Buttons::YesNoDefaultNo);
    }
    // Нет, Нет again (no answer queued), then the dialog cancelled: the file as it was.
    EXPECT_EQ(TempDir::read(a), effectImage(3, 5));
    EXPECT_TRUE(editor->document().isModified());

    prompts.shown.clear();
    prompts.files = {a};
    prompts.answers = {Answer::Yes};
    editor->saveEffect();
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(TempDir::read(a).size(), 3 + 16 * 7);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор Эффектов ") + a);

    // Now it is a.eff's own effect: saving it there again asks nothing.
    prompts.shown.clear();
    press(2, 2);
    prompts.files = {a};
    editor->saveEffect();
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_FALSE(editor->document().isModified());
}

// With no frames the grid has only its header column, so there is no valid cell for a tool to act
// on. Each tool must return without touching data, and saving must still give back the same bytes.
TEST_F(EditorTest, AnEffectOfNoFramesOpensSavesBackAndIgnoresEveryTool) {
    open(effectImage(3, 0));
    EXPECT_EQ(grid()->Cols(), 1);
    // The Yes answers are there so that a question could not hide a fault: a delete tool that did
    // ask would be allowed to go on. The check for no messages further down shows that none of
    // them asks.
    prompts.answers.assign(4, Answer::Yes);
    for (const char* name : {"Command3", "Command4", "Command6", "Command7", "Command8", "Command9",
                             "Command10", "Command11"}) {
        control(name)->click();
    }
    control<QLabel>("Picture1_5");
    editor->paletteFill(5);
    press(1, 1);
    editor->toggleShowValues();
    editor->AddNewFrames(0);
    EXPECT_EQ(effect().FrameCount(), 0);
    EXPECT_TRUE(prompts.messages().empty());
    const QString out = dir.path(QStringLiteral("empty.eff"));
    prompts.files.push_back(out);
    editor->saveEffect();
    EXPECT_EQ(TempDir::read(out), effectImage(3, 0));
}

// The left button raises a cell by one and the right button lowers it, both within 0 to 15. Going
// below 0 gives 15 and going above 15 gives 0.
TEST_F(EditorTest, MouseDrawingStepsSixteenGradationsAndWraps) {
    editor->NewEffect(3, 20);
    press(2, 4); // 0 -> 1
    EXPECT_EQ(effect().value(2, 4), 1);
    press(2, 5, Qt::RightButton); // 0 wraps to 15
    EXPECT_EQ(effect().value(2, 5), 15);
    press(2, 5); // 15 wraps to 0
    EXPECT_EQ(effect().value(2, 5), 0);
    // The cell holds 1, drawn as grey 31; a cell painted with 0 is grey 15, not black, so the two
    // can be told apart.
    EXPECT_EQ(colorAt(2, 4), QColor(31, 31, 31));
    // A press on the frame numbers changes nothing.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell(0, 4));
    EXPECT_EQ(effect().value(2, 4), 1);
}

// In an on/off effect a press flips the cell between 0 and 15 whichever button is used, here first
// the right and then the left. Drawing also uses pure white and pure black, while a cell painted
// in the usual way shows grey 15 for the value 0.
TEST_F(EditorTest, MouseDrawingTogglesOnOffCellsStraightToWhiteAndBlack) {
    editor->NewEffect(1, 20);
    EXPECT_EQ(colorAt(3, 3), QColor(15, 15, 15));
    press(3, 3, Qt::RightButton);
    EXPECT_EQ(effect().value(3, 3), 15);
    EXPECT_EQ(colorAt(3, 3), QColor(255, 255, 255));
    press(3, 3);
    EXPECT_EQ(effect().value(3, 3), 0);
    EXPECT_EQ(colorAt(3, 3), QColor(0, 0, 0));
    // Painted again by a tool, the cell shows the grey of 0 once more.
    select(3, 3, 3, 3);
    editor->switchOff();
    EXPECT_EQ(colorAt(3, 3), QColor(15, 15, 15));
}

// Selection mode and the lock each stop drawing on their own. The test therefore switches the
// first off again before it tries the second, and ends with a press that does draw.
TEST_F(EditorTest, SelectionModeAndTheLockStopDrawing) {
    EXPECT_EQ(control("Check2")->toolTip(), QStringLiteral("Режим выделения"));
    editor->NewEffect(3, 20);
    control("Check2")->click();
    EXPECT_TRUE(editor->SelectMode());
    EXPECT_EQ(control("Check2")->toolTip(), QStringLiteral("Включить рисование"));
    press(1, 1);
    EXPECT_EQ(effect().value(1, 1), 0);
    control("Check2")->click();
    // The hint has three texts: the one at the start gives way on the first click, and switching
    // back shows a different text from the starting one.
    EXPECT_EQ(control("Check2")->toolTip(), QStringLiteral("Включить режим выделения"));
    control("Command14")->click();
    press(1, 1);
    EXPECT_EQ(effect().value(1, 1), 0);
    control("Command14")->click();
    press(1, 1);
    EXPECT_EQ(effect().value(1, 1), 1);
}

// Two conditions decide what is enabled: the lock, and whether the effect has grey steps. Fades
// need both an unlocked editor and a graded effect, while the other modifying tools need only the
// unlocked one. Type 0 stands for on/off and type 3 for graded.
TEST_F(EditorTest, TheLockDisablesTheModifyingButtonsAndMenuItems) {
    const char* locked[] = {"Command4", "Command6", "Command7", "Command8", "Command9"};
    const char* items[] = {"mnuPaste", "mnuDelete", "mnuDeleteToEnd", "mnuOn", "mnuOff"};
    for (uint8_t type : {uint8_t(0), uint8_t(3)}) {
        // The cast makes the trace print a number, since a `uint8_t` would be streamed as a
        // character.
        SCOPED_TRACE(int(type));
        editor->NewEffect(type, 10);
        const bool graded = type == 3;
        control("Command14")->click();
        for (const char* name : locked) {
            EXPECT_FALSE(control(name)->isEnabled()) << name;
        }
        for (const char* name : items) {
            EXPECT_FALSE(action(name)->isEnabled()) << name;
        }
        EXPECT_FALSE(control("Command10")->isEnabled());
        EXPECT_FALSE(action("mnuFadeIn")->isEnabled());
        // The palette follows the type alone and stays enabled under the lock.
        EXPECT_EQ(control<QLabel>("Picture1_3")->isEnabled(), graded);
        // Copying does not change the effect, so the lock leaves it available.
        EXPECT_TRUE(control("Command3")->isEnabled());
        // A new effect made while locked keeps the lock's buttons off.
        editor->NewEffect(type, 5);
        EXPECT_FALSE(control("Command11")->isEnabled());
        EXPECT_FALSE(control("Command8")->isEnabled());

        // The effect made under the lock must get its buttons when the lock opens, and the fades
        // only if it is graded.
        control("Command14")->click();
        for (const char* name : locked) {
            EXPECT_TRUE(control(name)->isEnabled()) << name;
        }
        EXPECT_EQ(control("Command10")->isEnabled(), graded);
        EXPECT_EQ(control("Command11")->isEnabled(), graded);
        EXPECT_EQ(action("mnuFadeOut")->isEnabled(), graded);
    }
}

// The picture is looked for when the lock is clicked, in the folder named at that moment. If there
// is none, the icon in use stays, but the lock itself must still change.
TEST_F(EditorTest, TheLockPictureComesFromTheProgramFolderWhenThere) {
    const QIcon drawn = control("Command14")->icon();
    control("Command14")->click(); // no pictures in an empty program folder
    // Equal cache keys mean that it is the very same icon, not just one that looks alike.
    EXPECT_EQ(control("Command14")->icon().cacheKey(), drawn.cacheKey());
    EXPECT_TRUE(editor->EditLocked());

    state.AppFolder = dir.path(QString());
    // Only the open picture is saved, because the next click unlocks. It has to be on disk before
    // that click.
    ASSERT_TRUE(
        Artwork::draw(Artwork::RunTimePicture::LockOpen)
            .save(Artwork::picturePath(state.AppFolder, Artwork::RunTimePicture::LockOpen)));
    control("Command14")->click();
    EXPECT_NE(control("Command14")->icon().cacheKey(), drawn.cacheKey());
    EXPECT_FALSE(editor->EditLocked());
}

TEST_F(EditorTest, SwitchingAndPaletteFillPaintTheSelectionAndKeepIt) {
    editor->NewEffect(2, 30);
    // The selection runs from row 2, column 10 to row 5, column 4, so its end lies left of its
    // start. The tool has to sort the corners to cover rows 2 to 5 and columns 4 to 10, yet leave
    // the selection in the direction it was made.
    select(2, 10, 5, 4);
    control("Command8")->click();
    EXPECT_EQ(effect().value(2, 4), 15);
    EXPECT_EQ(effect().value(5, 10), 15);
    // These two cells lie just below and just right of the block, and catch a range that runs one
    // too far.
    EXPECT_EQ(effect().value(6, 10), 0);
    EXPECT_EQ(effect().value(5, 11), 0);
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(grid()->Col(), 10);
    EXPECT_EQ(grid()->RowSel(), 5);
    EXPECT_EQ(grid()->ColSel(), 4);

    select(1, 1, 1, 3);
    // The number in the name of the palette box is the value it fills in, so this one writes 9.
    QTest::mouseClick(control<QLabel>("Picture1_9"), Qt::LeftButton);
    EXPECT_EQ(effect().value(1, 2), 9);
    select(1, 1, 1, 1); // the selection stayed over the cells: away with it to see them
    EXPECT_EQ(colorAt(1, 2), indicatorColor(9, GreyRule::Editor));
    select(1, 1, 1, 3);
    control("Command9")->click();
    EXPECT_EQ(effect().value(1, 3), 0);
}

TEST_F(EditorTest, EveryToolLeavesTheSelectionForTheNext) {
    editor->NewEffect(3, 40);
    const std::pair<const char*, std::function<void()>> tools[] = {
        {"on", [&] { QTest::keyClick(editor, Qt::Key_F3); }},
        {"off", [&] { QTest::keyClick(editor, Qt::Key_F4); }},
        {"fade in", [&] { QTest::keyClick(editor, Qt::Key_F1); }},
        {"fade out", [&] { QTest::keyClick(editor, Qt::Key_F2); }},
        {"palette", [&] { QTest::mouseClick(control<QLabel>("Picture1_6"), Qt::LeftButton); }},
    };
    // The selection is made backwards in both directions, from the lower right corner to the upper
    // left. A tool that swapped the corners or shrank the block would show at once. Columns 12 to
    // 20 make 9 frames, which is the number expected in the label.
    select(7, 20, 3, 12);
    // The order counts: each tool writes over the one before, so the values checked after the loop
    // belong to the palette, which has to stay last.
    for (const auto& [what, tool] : tools) {
        tool();
        EXPECT_EQ(grid()->Row(), 7) << what;
        EXPECT_EQ(grid()->Col(), 20) << what;
        EXPECT_EQ(grid()->RowSel(), 3) << what;
        EXPECT_EQ(grid()->ColSel(), 12) << what;
        EXPECT_EQ(control<QLabel>("Label7")->text(), QStringLiteral("9")) << what;
    }
    EXPECT_EQ(effect().value(3, 12), 6); // the palette came last, on the same block
    EXPECT_EQ(effect().value(7, 20), 6);
    EXPECT_EQ(effect().value(2, 12), 0);
}

TEST_F(EditorTest, TheSelectedCountFollowsTheKeyboardAndTheHeaders) {
    editor->NewEffect(3, 40);
    select(2, 5, 2, 5);
    grid()->setFocus();
    // Three steps to the right with Shift held stretch the selection from column 5 to column 8,
    // which makes 4 frames.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(grid(), Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_EQ(control<QLabel>("Label7")->text(), QStringLiteral("4"));
    // A click on the corner where both headers meet selects every cell, so the count becomes the
    // full 40 frames.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(0, 0));
    EXPECT_EQ(control<QLabel>("Label7")->text(), QStringLiteral("40"));
    control("Command8")->click(); // the whole effect
    EXPECT_EQ(effect().value(16, 40), 15);
    EXPECT_EQ(effect().value(1, 1), 15);
}

TEST_F(EditorTest, QuickClicksEachRaiseTheCellAndShiftClicksOnlySelect) {
    editor->NewEffect(3, 20);
    // Three quick clicks: the window system turns the second into a double-click.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(4, 6));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell(4, 6));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell(4, 6));
    // The double-click event must count as a press of its own; if it were ignored, the cell would
    // stop at 2.
    EXPECT_EQ(effect().value(4, 6), 3);
    // With Shift held the click moves only the far end of the selection. The current cell stays in
    // row 4 and the cell under the pointer keeps its 0.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(6, 9));
    EXPECT_EQ(effect().value(6, 9), 0);
    EXPECT_EQ(grid()->Row(), 4);
    EXPECT_EQ(grid()->ColSel(), 9);
}

TEST_F(EditorTest, FadesWorkOnTheSelectedChannelsAndFrames) {
    editor->NewEffect(3, 30);
    select(4, 5, 2, 9);
    control("Command10")->click();
    // Five frames share four steps, so frame i gets 15 * i / 4 rounded: 0, 3.75, 7.5, 11.25 and 15
    // become 0, 4, 8, 11 and 15. All the selected channels get the same ramp.
    const int in[] = {0, 4, 8, 11, 15};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(effect().value(3, 5 + i), in[i]);
    }
    select(1, 20, 1, 22);
    control("Command11")->click();
    EXPECT_EQ(effect().value(1, 20), 15);
    // The middle of three frames is 7.5, which becomes 8 on the way down as well.
    EXPECT_EQ(effect().value(1, 21), 8);
    EXPECT_EQ(effect().value(1, 22), 0);
}

// Copying takes whole frames whatever rows are selected: rows 3 to 7 are marked here, yet channels
// 1 and 12 are pasted too. After a paste the current cell stands just past the block, so repeated
// pastes line up one after another.
TEST_F(EditorTest, PasteMovesTheCurrentCellPastTheBlock) {
    open(effectImage(3, 100));
    select(3, 5, 7, 8);
    control("Command3")->click();
    EXPECT_EQ(grid()->ColSel(), 8); // copying leaves the selection
    grid()->setCol(10);
    control("Command4")->click();
    // Frames 5 to 8 make a block of 4, so a paste at frame 10 ends at 13 and the current cell goes
    // to 14.
    EXPECT_EQ(grid()->Col(), 14);
    EXPECT_EQ(grid()->Row(), 16);
    control("Command4")->click();
    EXPECT_EQ(grid()->Col(), 18);
    for (int f = 10; f <= 17; ++f) {
        // Two pastes in a row repeat the block: frames 10 and 14 both hold what frame 5 held,
        // which for channel 1 is (3 + 5) % 16 = 8.
        EXPECT_EQ(effect().value(1, f), (3 + 5 + (f - 10) % 4) % 16) << f;
    }
    grid()->setCol(99);
    control("Command4")->click();
    // Pasting never lengthens the effect. At frame 99 only two of the four frames fit, so frame
    // 100 gets the old frame 6 and the rest is dropped.
    EXPECT_EQ(effect().FrameCount(), 100);
    EXPECT_EQ(effect().value(12, 100), (12 * 3 + 6) % 16);
}

TEST_F(EditorTest, DeletingAsksFirstAndShortensTheGrid) {
    open(effectImage(3, 10));
    select(2, 5, 2, 3);
    // No answer is queued, so the question is answered No and nothing may be deleted.
    control("Command6")->click(); // answered No
    EXPECT_EQ(effect().FrameCount(), 10);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Будут удалены все выдеденные кадры"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(prompts.messages()[0].buttons, Prompts::Buttons::YesNo);

    prompts.answers.push_back(Answer::Yes);
    control("Command6")->click();
    EXPECT_EQ(effect().FrameCount(), 7);
    // Frames 3 to 5 are gone, so the old frame 6 has moved up to place 3.
    EXPECT_EQ(effect().value(1, 3), (3 + 6) % 16);
    EXPECT_EQ(grid()->Cols(), 8);
    EXPECT_EQ(editor->preview().ProgressBar1->maximum(), 7);

    grid()->setCol(4);
    control("Command7")->click(); // answered No
    EXPECT_EQ(effect().FrameCount(), 7);
    EXPECT_EQ(prompts.messages().back().text,
              QStringLiteral("Будут удалены все кадры с текущей позиции до конца"));
    prompts.answers.push_back(Answer::Yes);
    control("Command7")->click();
    // The current frame is kept and only those after it go: with frame 4 current, 5 to 7 are
    // removed and 4 remain.
    EXPECT_EQ(effect().FrameCount(), 4);
    EXPECT_EQ(grid()->Cols(), 5);
    EXPECT_EQ(grid()->Col(), 4);
    EXPECT_EQ(editor->preview().ProgressBar1->maximum(), 4);
}

// A request that would pass the limit is refused as a whole and not cut down to fit: 31500 + 1000
// adds nothing. Reaching exactly 32000 is allowed.
TEST_F(EditorTest, AddingFramesStopsAt32000) {
    editor->NewEffect(3, 31500);
    editor->AddNewFrames(1000);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Общее число кадров превышает допустимое"));
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Critical);
    EXPECT_EQ(effect().FrameCount(), 31500);
    editor->AddNewFrames(500);
    EXPECT_EQ(effect().FrameCount(), 32000);
    EXPECT_EQ(grid()->Cols(), 32001);
    EXPECT_EQ(editor->preview().ProgressBar1->maximum(), 32000);
}

TEST_F(EditorTest, AddedFramesAreDarkAndTheOldOnesKeepTheirValues) {
    open(effectImage(2, 10));
    editor->AddNewFrames(5);
    EXPECT_EQ(effect().FrameCount(), 15);
    EXPECT_EQ(effect().value(1, 10), (3 + 10) % 16);
    EXPECT_EQ(effect().value(1, 11), 0);
    // The effect shows 8 channels but carries values for 16, and adding frames must keep the
    // hidden ones too: (36 + 9) % 16 = 13.
    EXPECT_EQ(effect().value(12, 9), (36 + 9) % 16); // a hidden channel
}

TEST_F(EditorTest, TheSelectionCounterFollowsTheDrag) {
    editor->NewEffect(3, 20);
    // Selection mode is switched on first, so that the press starts a selection and does not draw.
    control("Check2")->click();
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell(2, 7));
    // The move is built by hand because a drag needs the left button reported as held down. From
    // column 7 back to column 3 the selection covers 5 frames, and the label must show that before
    // the button is released.
    QMouseEvent move(QEvent::MouseMove, cell(2, 3), grid()->viewport()->mapToGlobal(cell(2, 3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &move);
    EXPECT_EQ(control<QLabel>("Label7")->text(), QStringLiteral("5"));
}

TEST_F(EditorTest, TheParametersBoxShowsTheNumbersAfterOneBlank) {
    editor->NewEffect(1, 250);
    editor->showParameters();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Каналов: 16\nГрадаций яркости: 2\nКадров: 250"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Параметры эффекта"));
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Information);
}

TEST_F(EditorTest, ShowingValuesWritesTextWithoutChangingColours) {
    open(effectImage(3, 10));
    // The current cell is moved off so that its marking does not get into the colours and images
    // compared below.
    grid()->setCol(9); // away from the cell looked at
    const QColor before = colorAt(2, 2);
    const QImage plain = cellImage(2, 2);
    action("mnuShowValues")->trigger();
    EXPECT_TRUE(action("mnuShowValues")->isChecked());
    EXPECT_TRUE(editor->ShowValues());
    EXPECT_EQ(colorAt(2, 2), before);
    // The background colour is unchanged while the whole image of the cell differs, which can only
    // come from the text written in it.
    EXPECT_NE(cellImage(2, 2), plain); // the value is written in
    action("mnuShowValues")->trigger();
    EXPECT_FALSE(action("mnuShowValues")->isChecked());
    EXPECT_FALSE(editor->ShowValues());
    EXPECT_EQ(cellImage(2, 2), plain);
}

TEST_F(EditorTest, TheWindowKeepsItsSmallestSizeAndTheBoxesFollowTheRightEdge) {
    editor->resize(300, 300);
    EXPECT_EQ(editor->width(), 576);
    EXPECT_EQ(editor->height(), 497);
    editor->resize(700, 500);
    const int inner = control<QWidget>("client")->width();
    // The boxes begin 17 pixels from the right edge of the client area and the grid ends at the
    // same place, so the two meet without a gap or an overlap at any width that is tested.
    EXPECT_EQ(control<QLabel>("Picture2_15")->x(), inner - 17);
    EXPECT_EQ(grid()->width(), inner - 17);
}

// Both windows use F1, and only the active one may act on its own. Qt matches window shortcuts
// against the active window, so each key press waits until the right window is active.
TEST_F(EditorTest, ShortcutsActInTheEditorWindowOnly) {
    editor->NewEffect(3, 10);
    // Another top-level window with its own F1, as the main window has.
    QMainWindow other;
    int otherF1 = 0;
    QAction* info = other.addAction(QStringLiteral("info"));
    info->setShortcut(Qt::Key_F1);
    QObject::connect(info, &QAction::triggered, [&] { ++otherF1; });
    other.show();

    select(1, 1, 1, 3);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(effect().value(1, 3), 15);
    EXPECT_EQ(otherF1, 0);

    select(1, 5, 1, 6);
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_F1);
    EXPECT_EQ(otherF1, 1);
    // A fade in over frames 5 and 6 would have left 15 in frame 6, so the 0 shows that the editor
    // did not react.
    EXPECT_EQ(effect().value(1, 6), 0);
}

TEST_F(EditorTest, WithNoEffectOpenNoToolThatNeedsOneCanBeReached) {
    const char* buttons[] = {"Command2", "Command3", "Command4",  "Command6", "Command7",
                             "Command8", "Command9", "Command10", "Command11"};
    const char* items[] = {"mnuSave",        "mnuCopy",   "mnuPaste",   "mnuAddFrames", "mnuDelete",
                           "mnuDeleteToEnd", "mnuFadeIn", "mnuFadeOut", "mnuOn",        "mnuOff"};
    for (const char* name : buttons) {
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    }
    for (const char* name : items) {
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(control<QLabel>("Picture1_7")->isEnabled());
    // Ctrl+A made an on/off effect behind the user's back before.
    action("mnuAddFrames")->trigger();
    EXPECT_FALSE(editor->document().hasEffect());
    // Without an effect the grid still shows one empty column beside its header.
    EXPECT_EQ(grid()->Cols(), 2);

    editor->NewEffect(0, 10);
    for (const char* name : buttons) {
        EXPECT_EQ(control(name)->isEnabled(),
                  QByteArray(name) != "Command10" && QByteArray(name) != "Command11")
            << name;
    }
    EXPECT_TRUE(action("mnuAddFrames")->isEnabled());
    EXPECT_FALSE(control<QLabel>("Picture1_7")->isEnabled());
}

TEST_F(EditorTest, ADisabledPaletteLooksDisabled) {
    editor->NewEffect(3, 10);
    const QColor grey = indicatorColor(7, GreyRule::Editor);
    // The box is grabbed afresh on each call, so the same check sees it first enabled and then
    // disabled.
    auto middle = [this] {
        QLabel* box = control<QLabel>("Picture1_7");
        const QImage image = box->grab().toImage();
        return image.pixelColor(image.width() / 3, image.height() / 2);
    };
    EXPECT_EQ(middle(), grey);
    editor->NewEffect(1, 10);
    EXPECT_NE(middle(), grey);
    EXPECT_FALSE(control<QLabel>("Label5_7")->isEnabled());
}

TEST_F(EditorTest, AnOnOffFileWithGreysIsMendedAndTheUserIsTold) {
    open(effectImage(0, 20)); // (c * 3 + f) % 16 in every cell
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Предупреждение"));
    // A cell of 15 stays on, while the grey (3 + 2) % 16 = 5 in frame 2 becomes 0: after mending,
    // an on/off effect holds only 0 and 15.
    EXPECT_EQ(effect().value(1, 12), 15); // (3 + 12) % 16
    EXPECT_EQ(effect().value(1, 2), 0);
    EXPECT_EQ(colorAt(1, 2), QColor(15, 15, 15));
    // The editor no longer shows what the file holds: the mark says so and closing asks.
    EXPECT_EQ(editor->windowTitle(),
              QStringLiteral("Редактор Эффектов ") + dir.path("e.eff") + u'*');
    editor->close();
    // The warning from opening is still in the record, so the question on closing is the second
    // message.
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].text, QStringLiteral("Сохранить изменения эффекта?"));
}

// Column widths do not grow with the number of frames, so long frame numbers need a smaller face.
// `font` gives a face only where one is needed and nothing otherwise, and then the grid's own face
// is used.
TEST_F(EditorTest, FrameNumbersShowWholeAndEveryCellNamesItsChannelAndFrame) {
    editor->NewEffect(3, 32000);
    const auto* cells = dynamic_cast<const EffectCells*>(grid()->source());
    ASSERT_TRUE(cells);
    for (int frame : {1, 999, 1000, 12345, 31999, 32000}) {
        const QFont face = cells->font(0, frame).value_or(grid()->font());
        const QString number = cells->text(0, frame);
        EXPECT_EQ(number, QString::number(frame));
        // The number has to fit the cell with 4 pixels to spare, and the next check keeps the face
        // from being shrunk below a height of 6.
        EXPECT_LE(QFontMetrics(face).horizontalAdvance(number),
                  grid()->geometryOfCells().cellRect(0, frame).width() - 4)
            << frame;
        EXPECT_GE(QFontMetrics(face).height(), 6) << frame;
    }
    // A short effect keeps the grid's own face.
    editor->NewEffect(3, 50);
    EXPECT_FALSE(cells->font(0, 50));
    // The face has to be chosen again when frames are added: 50 frames need no special one, 1050
    // do.
    editor->AddNewFrames(1000);
    EXPECT_TRUE(cells->font(0, 1050));

    editor->NewEffect(3, 32000);
    // Ten frames make a second, so frame 12345 is at 1234.5 seconds, which is 20 minutes and 34.5
    // seconds.
    EXPECT_EQ(cells->toolTip(3, 12345), QStringLiteral("Канал 3, кадр 12345 (20:34,5)"));
    EXPECT_EQ(cells->toolTip(16, 5), QStringLiteral("Канал 16, кадр 5 (0:00,5)"));
    EXPECT_EQ(cells->toolTip(0, 600), QStringLiteral("Кадр 600 (1:00,0)"));
    EXPECT_EQ(cells->toolTip(4, 0), QStringLiteral("Канал 4"));
    // Frame 32001 is past the end, and such a cell must give no hint at all.
    EXPECT_TRUE(cells->toolTip(4, 32001).isEmpty());

    // The grid shows it over the cell the pointer rests on.
    const QPoint at = cell(2, 3);
    QHelpEvent help(QEvent::ToolTip, at, grid()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Канал 2, кадр 3 (0:00,3)"));
    // The hint is shared by the whole application, so it is taken down before the next test.
    QToolTip::hideText();
}

// Qt draws a progress bar with the range 0 to 0 as busy. The bar keeps that range when there are
// no frames, but it has to look like an empty one.
TEST_F(EditorTest, TheProgressBarOfNoFramesIsEmptyNotBusy) {
    QProgressBar* bar = editor->preview().ProgressBar1;
    // Borrows the range 0 to 1 to get a picture of a plainly empty bar, then puts 0 to 0 back. As
    // the range is restored, it does not matter which side of the comparison below is worked out
    // first.
    const auto emptyBar = [bar] {
        bar->setRange(0, 1);
        const QImage image = bar->grab().toImage();
        bar->setRange(0, 0);
        return image;
    };
    for (int frames : {-1, 0}) { // before any effect, and an effect of none
        if (frames == 0) {
            open(effectImage(3, 0));
        }
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_EQ(bar->grab().toImage(), emptyBar()) << frames;
    }
}

// With the last frame current nothing follows it, so even the answer Yes deletes nothing, but the
// question is asked all the same.
TEST_F(EditorTest, DeleteToTheEndAsksAlsoWithTheLastFrameCurrent) {
    open(effectImage(3, 10));
    grid()->setCol(10);
    prompts.answers.push_back(Answer::Yes);
    control("Command7")->click();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Будут удалены все кадры с текущей позиции до конца"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(effect().FrameCount(), 10);
}

TEST_F(EditorTest, ShowingValuesKeepsTheBlackAndWhiteOfDrawnOnOffCells) {
    editor->NewEffect(1, 20);
    press(3, 3); // 0 -> 15
    press(3, 4);
    press(3, 4); // back to 0: black
    grid()->setCol(9);
    // The first round switches the values on and the second switches them off. Both repaint the
    // cells, and neither may turn the drawn black back into the grey 15 of a painted 0.
    for (int i = 0; i < 2; ++i) {
        action("mnuShowValues")->trigger();
        EXPECT_EQ(colorAt(3, 3), QColor(255, 255, 255)) << i;
        EXPECT_EQ(colorAt(3, 4), QColor(0, 0, 0)) << i;
    }
}

TEST_F(EditorTest, TickingShowOnSceneAsksForTheSceneWindow) {
    int wanted = 0;
    QObject::connect(editor, &EffEditor::sceneWanted, [&] { ++wanted; });
    editor->preview().Check1->click();
    EXPECT_EQ(wanted, 1);
    editor->preview().Check1->click(); // clearing the box wants nothing
    EXPECT_EQ(wanted, 1);
}

// Undo has to bring back the values, the columns, the progress range and the mark in the caption
// together. The menu texts name the step that would be undone or redone next.
TEST_F(EditorTest, UndoAndRedoNameTheirStepAndRestWhenTheyCannotAct) {
    open(effectImage(3, 20));
    const QString caption = editor->windowTitle();
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
    EXPECT_FALSE(action("mnuRedo")->isEnabled());
    EXPECT_EQ(action("mnuUndo")->text(), QStringLiteral("Отменить"));
    EXPECT_EQ(action("mnuRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

    select(1, 2, 4, 9);
    control("Command10")->click();
    EXPECT_EQ(action("mnuUndo")->text(), QStringLiteral("Отменить: Зажечь плавно"));
    EXPECT_TRUE(action("mnuUndo")->isEnabled());
    EXPECT_EQ(editor->windowTitle(), caption + u'*');
    select(1, 1, 1, 1); // the selection stayed over the faded cells: away with it to see them
    const QColor faded = colorAt(2, 9);

    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(effect().value(2, 9), (2 * 3 + 9) % 16);
    select(1, 1, 1, 1); // the undo selected the cells it took back
    EXPECT_EQ(colorAt(2, 9), indicatorColor((2 * 3 + 9) % 16, GreyRule::Editor));
    // Undoing the only change leads back to the state of the file, so the asterisk goes as well.
    EXPECT_EQ(editor->windowTitle(), caption);
    EXPECT_EQ(action("mnuRedo")->text(), QStringLiteral("Повторить: Зажечь плавно"));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    select(1, 1, 1, 1);
    EXPECT_EQ(colorAt(2, 9), faded);

    // Frames taken out come back with their columns.
    select(1, 3, 1, 12);
    prompts.answers.push_back(Answer::Yes);
    control("Command6")->click();
    // Frames 3 to 12 are ten of the twenty, so ten columns and the header remain.
    ASSERT_EQ(grid()->Cols(), 11);
    action("mnuUndo")->trigger();
    select(1, 1, 1, 1);
    EXPECT_EQ(grid()->Cols(), 21);
    EXPECT_EQ(editor->preview().ProgressBar1->maximum(), 20);
    EXPECT_EQ(colorAt(5, 20), indicatorColor((5 * 3 + 20) % 16, GreyRule::Editor));

    control("Command14")->click(); // locked
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
    // The undone deletion could be redone at this point, so it is the lock that switches this off.
    EXPECT_FALSE(action("mnuRedo")->isEnabled());
    control("Command14")->click();
    // The fade that was redone earlier is still there to undo once the lock is open.
    EXPECT_TRUE(action("mnuUndo")->isEnabled());
}

TEST_F(EditorTest, ExitClosesAndEndsTheWindow) {
    action("mnuExit")->trigger();
    // A deletion put off with `deleteLater` waits for the event loop, which does not run here, so
    // those events are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

} // namespace
