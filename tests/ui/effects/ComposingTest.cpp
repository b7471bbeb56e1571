#include "CellRows.h"
#include "EditorFixture.h"
#include "EffectCells.h"
#include "Indicators.h"
#include "PreviewPlayer.h"
#include "TransformAmount.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>

#include <string>

using namespace std::string_literals;

namespace {

int lightness(const QColor& c) {
    return c.lightness();
}

TEST_F(EditorTest, ASelectedLitCellAndASelectedDarkCellLookDifferent) {
    editor->NewEffect(3, 20);
    select(1, 2, 1, 2);
    editor->paletteFill(15);
    // The current cell keeps its own colour: the selection starts beside the two cells.
    select(1, 1, 3, 6);
    for (const bool values : {false, true}) {
        if (values) {
            editor->toggleShowValues();
        }
        const QColor lit = colorAt(1, 2);
        const QColor dark = colorAt(1, 3);
        EXPECT_GT(lightness(lit) - lightness(dark), 100) << values;
        // Still a selection: neither shows its bare grey.
        EXPECT_NE(lit, indicatorColor(15, GreyRule::Editor)) << values;
        EXPECT_NE(dark, indicatorColor(0, GreyRule::Editor)) << values;
    }
    // The value stays green on either.
    const QImage text = cellImage(1, 2);
    bool green = false;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            const QColor c = text.pixelColor(x, y);
            green = green || (c.green() > 200 && c.red() < 120 && c.blue() < 120);
        }
    }
    EXPECT_TRUE(green);
}

} // namespace

namespace {

class ComposingTest : public EditorTest {
protected:
    // The keys of the menus act in the active window only.
    void SetUp() override {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    }
    std::string row(int channel, int first, int last) const {
        return cellRow(effect(), channel, first, last);
    }
    void expectSelection(int row, int col, int rowSel, int colSel) const {
        EXPECT_EQ(grid()->Row(), row);
        EXPECT_EQ(grid()->Col(), col);
        EXPECT_EQ(grid()->RowSel(), rowSel);
        EXPECT_EQ(grid()->ColSel(), colSel);
    }
    TransformAmount* amountDialog() const {
        const QList<TransformAmount*> open = editor->findChildren<TransformAmount*>();
        return open.isEmpty() ? nullptr : open.last();
    }
};

TEST_F(ComposingTest, ABlockOfFourChannelsMovesToFourOthersThroughTheSystemClipboard) {
    open(effectImage(3, 30));
    const Effect before = effect();
    select(1, 5, 4, 8);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.count(u'\n'), 4);
    // Channel 1, frames 5..8 of the numbered effect: 8, 9, 10, 11.
    EXPECT_EQ(text.section(u'\n', 0, 0), QStringLiteral("89AB"));

    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(row(2, 4, 9), cellRow(before, 2, 4, 4) + "0000" + cellRow(before, 2, 9, 9));
    select(9, 20, 9, 20);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(row(9, 20, 23), cellRow(before, 1, 5, 8));
    EXPECT_EQ(row(12, 20, 23), cellRow(before, 4, 5, 8));
    EXPECT_EQ(row(13, 20, 23), cellRow(before, 13, 20, 23));
    expectSelection(9, 20, 12, 23);
    EXPECT_EQ(editor->document().undoText(), QStringLiteral("Вставить блок"));

    // Ctrl+C and Ctrl+V still copy and overwrite whole frames.
    select(2, 1, 2, 2);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    select(5, 10, 5, 10);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(row(16, 10, 11), cellRow(before, 16, 1, 2));
}

TEST_F(ComposingTest, TextFromAnotherProgramPastesAndAnythingElseIsRefused) {
    editor->NewEffect(3, 10);
    QGuiApplication::clipboard()->setText(QStringLiteral("0F0F\n8888\n"));
    select(15, 9, 15, 9);
    editor->pasteBlock();
    EXPECT_EQ(row(15, 9, 10), "0f");
    EXPECT_EQ(row(16, 9, 10), "88");
    expectSelection(15, 9, 16, 10);
    const Effect before = effect();
    QGuiApplication::clipboard()->setText(QStringLiteral("Купить хлеба"));
    editor->pasteBlock();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(prompts.messages()[0].text.contains(QStringLiteral("нет блока")));
    EXPECT_EQ(effect(), before);
}

TEST_F(ComposingTest, CopiedAndDarkFramesGoInBeforeTheCurrentFrame) {
    open(effectImage(3, 10));
    const Effect before = effect();
    select(1, 2, 3, 3);
    editor->copyFrames();
    select(4, 6, 4, 6);
    QTest::keyClick(editor, Qt::Key_Insert);
    EXPECT_EQ(effect().FrameCount(), 12);
    EXPECT_EQ(grid()->Cols(), 13);
    EXPECT_EQ(editor->preview().ProgressBar1->maximum(), 12);
    EXPECT_EQ(row(1, 5, 8),
              cellRow(before, 1, 5, 5) + cellRow(before, 1, 2, 3) + cellRow(before, 1, 6, 6));
    expectSelection(1, 6, 16, 7);

    select(1, 1, 1, 1);
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    TransformAmount* d = amountDialog();
    ASSERT_TRUE(d);
    d->findChild<QSpinBox*>(QStringLiteral("valueBox"))->setValue(3);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_EQ(effect().FrameCount(), 15);
    EXPECT_EQ(row(1, 1, 4), "000" + cellRow(before, 1, 1, 1));
    EXPECT_EQ(editor->document().undoText(), QStringLiteral("Вставить пустые кадры"));

    // Past 32000 frames the usual message, and nothing changes.
    editor->insertDarkFrames(Effect::MaxFrames);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Общее число кадров превышает допустимое"));
    EXPECT_EQ(effect().FrameCount(), 15);
}

TEST_F(ComposingTest, DeletingEveryFrameIsRefusedBeforeTheQuestion) {
    open(effectImage(3, 10));
    const Effect before = effect();
    select(2, 1, 2, 10);
    QTest::keyClick(editor, Qt::Key_Delete);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Эффект должен содержать от 1 до 32000 кадров."));
    EXPECT_EQ(effect(), before);
}

TEST_F(ComposingTest, TheLockCoversTheNewCommandsButNotCopyingABlock) {
    editor->NewEffect(3, 20);
    control("Command14")->click();
    for (const char* name : {"mnuCutBlock", "mnuPasteBlock", "mnuInsertCopied", "mnuInsertDark"}) {
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(action("mnuCopyBlock")->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("FF\n"));
    select(1, 1, 1, 1);
    editor->pasteBlock();
    editor->insertDarkFrames(2);
    select(1, 1, 2, 2);
    editor->cutBlock();
    EXPECT_EQ(effect(), Effect(3, 20));
    EXPECT_FALSE(editor->document().canUndo());
}

} // namespace

namespace {

TEST_F(EditorTest, ThePaletteMeetsTheCellsByTheBlendChosenInTheMenu) {
    editor->NewEffect(3, 10);
    select(1, 1, 1, 2);
    editor->paletteFill(12);
    action("mnuBlend_max")->trigger();
    EXPECT_TRUE(action("mnuBlend_max")->isChecked());
    EXPECT_FALSE(action("mnuBlend_replace")->isChecked());
    select(1, 1, 1, 4);
    QTest::mouseClick(control<QLabel>("Picture1_6"), Qt::LeftButton);
    EXPECT_EQ(cellRow(effect(), 1, 1, 5), "cc660");
    action("mnuBlend_lit")->trigger();
    QTest::mouseClick(control<QLabel>("Picture1_2"), Qt::LeftButton);
    EXPECT_EQ(cellRow(effect(), 1, 1, 5), "22220");
}

} // namespace

namespace {

TEST_F(EditorTest, StretchingTheSelectedFramesShowsWhatChangedThroughUndoAndRedo) {
    open(effectImage(3, 10));
    const Effect before = effect();
    select(2, 3, 5, 4);
    action("mnuLength")->trigger();
    auto* amount = editor->findChildren<TransformAmount*>().last();
    EXPECT_EQ(amount->findChild<QSpinBox*>(QStringLiteral("valueBox"))->value(), 2);
    amount->findChild<QSpinBox*>(QStringLiteral("valueBox"))->setValue(6);
    QTest::mouseClick(amount->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_EQ(effect().FrameCount(), 14);
    EXPECT_EQ(cellRow(effect(), 1, 1, 10),
              cellRow(before, 1, 1, 2) + "666777" + cellRow(before, 1, 5, 6));
    EXPECT_EQ(grid()->Cols(), 15);
    const auto shown = [this] {
        return std::vector<int>{grid()->Col(), grid()->ColSel(),
                                control<QLabel>("Label7")->text().toInt()};
    };
    EXPECT_EQ(shown(), (std::vector<int>{3, 8, 6}));
    editor->document().undo();
    EXPECT_EQ(effect(), before);
    EXPECT_EQ(shown(), (std::vector<int>{3, 4, 2}));
    editor->document().redo();
    EXPECT_EQ(shown(), (std::vector<int>{3, 8, 6}));
    EXPECT_EQ(grid()->horizontalScrollBar()->value(), grid()->LeftCol() - 1);
}

} // namespace

namespace {

class PlayingTest : public ComposingTest {
protected:
    PreviewPlayer* player() const {
        return editor->findChild<PreviewPlayer*>(QStringLiteral("PreviewPlayer"));
    }
    void tick() { player()->tick(); }
};

TEST_F(PlayingTest, TheSelectionPlaysLoopedAndThePlayerFramesItsColumn) {
    open(effectImage(3, 30));
    control<QCheckBox>("Check3")->setChecked(true);
    select(2, 5, 4, 7);
    QTest::keyClick(editor, Qt::Key_F5);
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        tick();
        frames.push_back(grid()->markedCol());
    }
    // The last frame stays up for the tick between two rounds, as when the whole effect loops.
    EXPECT_EQ(frames, (std::vector<int>{5, 6, 7, 7, 5, 6, 7, 7, 5}));
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral(" 5/ 30"));
    // The marker is drawn over the column, header included.
    const QRect column = grid()->geometryOfCells().cellRect(0, 5);
    const QImage shot = grid()->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(column.left() + 1, column.center().y()), QColor(255, 140, 0));
    control("Command12")->click(); // stop
    EXPECT_EQ(grid()->markedCol(), -1);

    // Without looping the selection plays once; a double click on a frame's number plays from it
    // to the end.
    control<QCheckBox>("Check3")->setChecked(false);
    QTest::keyClick(editor, Qt::Key_F5);
    for (int i = 0; i < 4; ++i) {
        tick();
    }
    EXPECT_EQ(grid()->markedCol(), -1);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                       grid()->geometryOfCells().cellRect(0, 28).center());
    tick();
    EXPECT_EQ(grid()->markedCol(), 28);
    tick();
    tick();
    EXPECT_EQ(grid()->markedCol(), 30);
    tick();
    EXPECT_EQ(grid()->markedCol(), -1);
}

TEST_F(ComposingTest, ZoomingNarrowsTheColumnsAndThinsTheFrameNumbers) {
    open(effectImage(3, 600));
    const int design = grid()->colWidth(1);
    const int channels = grid()->colWidth(0);
    QTest::keyClick(editor, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(grid()->colWidth(1), design);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(editor, Qt::Key_Minus, Qt::ControlModifier);
    }
    // At the narrowest a 600-frame effect fits a screen; the channel numbers keep their column.
    EXPECT_LE(grid()->colWidth(1) * 600, 1400);
    EXPECT_EQ(grid()->colWidth(600), grid()->colWidth(1));
    EXPECT_EQ(grid()->colWidth(0), channels);
    EXPECT_FALSE(action("mnuZoomOut")->isEnabled());
    const auto* cells = dynamic_cast<const EffectCells*>(grid()->source());
    ASSERT_TRUE(cells);
    const int every = cells->numberEvery();
    EXPECT_GT(every, 1);
    EXPECT_EQ(cells->text(0, every), QString::number(every));
    EXPECT_EQ(cells->text(0, every + 1), QString());
    // The numbers shown fit the columns up to the next one shown.
    EXPECT_LE(QFontMetrics(cells->font(0, every).value_or(grid()->font()))
                  .horizontalAdvance(QStringLiteral("600")),
              every * grid()->colWidth(1));
    // Ctrl with the wheel zooms as well: a notch away is a step in.
    QWheelEvent wheel(QPointF(50, 50), grid()->viewport()->mapToGlobal(QPointF(50, 50)), {},
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    const int narrow = grid()->colWidth(1);
    QApplication::sendEvent(grid()->viewport(), &wheel);
    EXPECT_GT(grid()->colWidth(1), narrow);
}

TEST_F(ComposingTest, GoingToAFrameMakesItCurrentAndFirstInView) {
    open(effectImage(3, 2000));
    select(5, 1, 5, 1);
    QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
    TransformAmount* d = amountDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Перейти к кадру"));
    auto* field = d->findChild<QSpinBox*>(QStringLiteral("valueBox"));
    field->setValue(2001);
    EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("OKButton"))->isEnabled());
    field->setValue(1500);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    expectSelection(5, 1500, 5, 1500);
    EXPECT_EQ(grid()->LeftCol(), 1500);
}

} // namespace
