#include "PatternDialog.h"
#include "CellRows.h"
#include "EditorFixture.h"
#include "SettingsSandbox.h"
#include "TransformAmount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>

namespace {

class PatternToolsTest : public EditorTest {
protected:
    SettingsSandbox sandbox;

    // A missing or hidden dialog is recorded as a failure but the pointer is still returned, so
    // callers assert it before use.
    template <typename D> D* dialog(const char* name) const {
        D* d = editor->findChild<D*>(QLatin1String(name));
        EXPECT_TRUE(d && d->isVisible()) << name;
        return d;
    }
    template <typename W> W* in(QWidget* d, const char* name) const {
        W* w = d->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(QWidget* d, const char* button) {
        QTest::mouseClick(in<QPushButton>(d, button), Qt::LeftButton);
    }
    std::string row(int channel, int first, int last) const {
        return cellRow(effect(), channel, first, last);
    }
    // Selects channels row..rowSel and frames col..colSel and opens «Узор…».
    PatternDialog* openDialog(int row, int col, int rowSel, int colSel) {
        select(row, col, rowSel, colSel);
        action("mnuPattern")->trigger();
        // A closed dialog can stay a child of the editor until its deferred deletion runs, so
        // several may be found; the newest is the last child.
        const QList<PatternDialog*> open = editor->findChildren<PatternDialog*>();
        EXPECT_FALSE(open.isEmpty());
        return open.isEmpty() ? nullptr : open.last();
    }
    void expectSelection(int row, int col, int rowSel, int colSel) const {
        EXPECT_EQ(grid()->Row(), row);
        EXPECT_EQ(grid()->Col(), col);
        EXPECT_EQ(grid()->RowSel(), rowSel);
        EXPECT_EQ(grid()->ColSel(), colSel);
    }
};

TEST_F(PatternToolsTest, OkWritesThePreviewedPatternIntoTheSelectionAsOneStep) {
    editor->NewEffect(3, 20);
    auto* d = openDialog(2, 3, 4, 8);
    ASSERT_TRUE(d);
    in<QComboBox>(d, "kindBox")->setCurrentIndex(patternKindOf<StrobePattern>);
    in<QSpinBox>(d, "onBox")->setValue(1);
    in<QSpinBox>(d, "offBox")->setValue(2);
    in<QSpinBox>(d, "levelBox")->setValue(9);
    // The preview shows the block's first frames as they will be.
    EXPECT_TRUE(in<QWidget>(d, "offBox")->isVisibleTo(d));
    EXPECT_FALSE(in<QWidget>(d, "widthBox")->isVisibleTo(d));
    EXPECT_EQ(d->preview().frames(), 6);
    EXPECT_EQ(d->preview().valueAt(2, 3), 9);
    EXPECT_EQ(d->preview().valueAt(2, 4), 0);
    click(d, "OKButton");
    EXPECT_EQ(row(2, 1, 10), "0090090000");
    EXPECT_EQ(row(4, 1, 10), "0090090000");
    EXPECT_EQ(row(1, 1, 10), "0000000000");
    EXPECT_EQ(row(5, 1, 10), "0000000000");
    EXPECT_EQ(editor->document().stepCount(), 1);
    EXPECT_EQ(editor->document().undoText(), QStringLiteral("Стробоскоп"));
    expectSelection(2, 3, 4, 8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor->findChild<PatternDialog*>());

    // The next dialog starts from the last parameters, also after the program starts again.
    control<QPushButton>("cmdPattern")->click();
    d = dialog<PatternDialog>("PatternDialog");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->params().kind, patternKindOf<StrobePattern>);
    EXPECT_EQ(d->params().of<StrobePattern>().off, 2);
    EXPECT_EQ(d->params().level, 9);
}

TEST_F(PatternToolsTest, CancelChangesNeitherTheEffectNorTheRememberedParameters) {
    editor->NewEffect(3, 20);
    auto* d = openDialog(1, 1, 3, 5);
    ASSERT_TRUE(d);
    in<QComboBox>(d, "kindBox")->setCurrentIndex(patternKindOf<FillPattern>);
    click(d, "CancelButton");
    EXPECT_EQ(editor->document().stepCount(), 0);
    EXPECT_EQ(row(1, 1, 20), std::string(20, '0'));
    d = openDialog(1, 1, 3, 5);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->params(), PatternParams());
}

TEST_F(PatternToolsTest, ASingleCellTakesTheWholeEffectAndOnOffLampsLightFully) {
    editor->NewEffect(0, 6);
    auto* d = openDialog(3, 4, 3, 4);
    ASSERT_TRUE(d);
    EXPECT_FALSE(in<QSpinBox>(d, "levelBox")->isEnabled());
    in<QComboBox>(d, "kindBox")->setCurrentIndex(patternKindOf<ChasePattern>);
    in<QSpinBox>(d, "levelBox")->setValue(4);
    click(d, "OKButton");
    const char* const rows[] = {"f00000", "0f0000", "00f000", "000f00",
                                "0000f0", "00000f", "000000", "000000"};
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(row(c, 1, 6), rows[c - 1]) << "channel " << c;
    }
    expectSelection(3, 4, 3, 4);
}

TEST_F(PatternToolsTest, AProblemIsShownAndOkWaitsUntilItIsMended) {
    editor->NewEffect(3, 20);
    auto* d = openDialog(1, 1, 3, 10);
    ASSERT_TRUE(d);
    in<QComboBox>(d, "kindBox")->setCurrentIndex(patternKindOf<ChasePattern>);
    in<QCheckBox>(d, "bounceBox")->setChecked(true);
    in<QSpinBox>(d, "widthBox")->setValue(4);
    EXPECT_FALSE(in<QPushButton>(d, "OKButton")->isEnabled());
    EXPECT_TRUE(in<QLabel>(d, "problemLabel")->text().contains(QStringLiteral("от 1 до 3")));
    EXPECT_FALSE(in<QSpinBox>(d, "spacingBox")->isEnabled());
    in<QSpinBox>(d, "widthBox")->setValue(3);
    EXPECT_TRUE(in<QPushButton>(d, "OKButton")->isEnabled());
    EXPECT_TRUE(in<QLabel>(d, "problemLabel")->isHidden());
}

TEST_F(PatternToolsTest, TheDialogsGoAwayWhenTheEffectTheyAskAboutChanges) {
    editor->NewEffect(3, 40);
    PatternDialog* pattern = openDialog(1, 1, 16, 40);
    ASSERT_TRUE(pattern);
    select(1, 1, 16, 40);
    action("mnuCascade")->trigger();
    QPointer<TransformAmount> amount = editor->findChildren<TransformAmount*>().last();
    // Another window hands the editor a shorter effect while both are open.
    editor->NewEffect(3, 5);
    EXPECT_FALSE(pattern->isVisible());
    EXPECT_FALSE(amount->isVisible());
    EXPECT_EQ(effect().FrameCount(), 5);
    EXPECT_EQ(editor->document().stepCount(), 0);
}

TEST_F(PatternToolsTest, TheToolsRestWithoutAnEffectAndUnderTheLock) {
    // The three ways into the tools, read together so that one comparison covers them.
    const auto available = [this] {
        return std::vector<bool>{control<QPushButton>("cmdPattern")->isEnabled(),
                                 action("mnuPattern")->isEnabled(),
                                 control<QMenu>("mnuTransform")->isEnabled()};
    };
    EXPECT_EQ(available(), std::vector<bool>(3, false));
    editor->NewEffect(1, 10);
    EXPECT_EQ(available(), std::vector<bool>(3, true));
    // Brightness is off for type 1 and on for type 2 further down, so the effect's type decides
    // it, while Invert is open here.
    EXPECT_FALSE(action("mnuBrightness")->isEnabled());
    EXPECT_TRUE(action("mnuInvert")->isEnabled());
    editor->setLocked(true);
    EXPECT_EQ(available(), std::vector<bool>(3, false));
    // The shortcut reaches the editor even when the menu is shut: it must not open the dialog.
    editor->showPatternDialog();
    editor->transformSelection(Transform::Invert);
    EXPECT_FALSE(editor->findChild<PatternDialog*>());
    EXPECT_EQ(editor->document().stepCount(), 0);
    editor->setLocked(false);
    editor->NewEffect(2, 10);
    EXPECT_TRUE(action("mnuBrightness")->isEnabled());
}

TEST_F(PatternToolsTest, APatternLaidOverWhatIsThereKeepsTheBrighterAndTheBlendIsRemembered) {
    editor->NewEffect(3, 20);
    select(1, 1, 1, 6);
    editor->paletteFill(5);
    auto* d = openDialog(1, 1, 1, 6);
    ASSERT_TRUE(d);
    in<QComboBox>(d, "kindBox")->setCurrentIndex(patternKindOf<StrobePattern>);
    in<QSpinBox>(d, "levelBox")->setValue(9);
    in<QComboBox>(d, "blendBox")->setCurrentIndex(static_cast<int>(Blend::Max));
    click(d, "OKButton");
    EXPECT_EQ(row(1, 1, 7), "9595950");
    d = openDialog(1, 1, 1, 6);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->params().blend, Blend::Max);
}

TEST_F(PatternToolsTest, EachKindKeepsItsOwnLevelAndDirection) {
    editor->NewEffect(3, 20);
    auto* d = openDialog(1, 1, 4, 8);
    ASSERT_TRUE(d);
    auto* kind = in<QComboBox>(d, "kindBox");
    kind->setCurrentIndex(patternKindOf<ChasePattern>);
    in<QSpinBox>(d, "levelBox")->setValue(4);
    in<QComboBox>(d, "directionBox")->setCurrentIndex(1);
    kind->setCurrentIndex(patternKindOf<WavePattern>);
    EXPECT_EQ(d->params().level, 15);
    EXPECT_FALSE(d->params().up);
    in<QSpinBox>(d, "levelBox")->setValue(7);
    kind->setCurrentIndex(patternKindOf<ChasePattern>);
    EXPECT_EQ(d->params().level, 4);
    EXPECT_TRUE(d->params().up);
    kind->setCurrentIndex(patternKindOf<WavePattern>);
    click(d, "OKButton");
    // The next dialog, also after the program starts again, brings back each kind's own.
    d = openDialog(1, 1, 4, 8);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->params().kind, patternKindOf<WavePattern>);
    EXPECT_EQ(d->params().level, 7);
    in<QComboBox>(d, "kindBox")->setCurrentIndex(patternKindOf<ChasePattern>);
    EXPECT_EQ(d->params().level, 4);
    EXPECT_TRUE(d->params().up);
}

TEST_F(PatternToolsTest, AFieldOutOfRangeOrEmptyIsNamedAndOkWaits) {
    editor->NewEffect(3, 20);
    auto* d = openDialog(1, 1, 4, 8);
    ASSERT_TRUE(d);
    in<QComboBox>(d, "kindBox")->setCurrentIndex(patternKindOf<TwinklePattern>);
    auto* ok = in<QPushButton>(d, "OKButton");
    auto* problem = in<QLabel>(d, "problemLabel");
    const std::pair<const char*, const char*> typed[] = {
        {"densityBox", "0"}, {"levelBox", "99999"}, {"flashBox", ""}};
    for (const auto& [box, text] : typed) {
        auto* field = in<QSpinBox>(d, box);
        const QString was = field->text();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
        if (QLatin1String(text).isEmpty()) {
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        EXPECT_FALSE(ok->isEnabled()) << box;
        EXPECT_FALSE(problem->isHidden()) << box;
        // Leaving the field keeps what was typed: nothing is put back behind the user's back.
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_FALSE(ok->isEnabled()) << box;
        field->selectAll();
        QTest::keyClicks(field, was);
        EXPECT_TRUE(ok->isEnabled()) << box << problem->text().toStdString();
    }
    auto* seed = in<QDoubleSpinBox>(d, "seedBox");
    seed->setValue(4294967296.0);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(problem->text(), QStringLiteral("Начальное число: допустимо от 0 до 4294967295"));
    seed->setValue(4294967295.0);
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(PatternToolsTest, AnAmountOutOfRangeOrEmptyIsNamedAndAStepThatChangesNothingIsNotKept) {
    editor->NewEffect(3, 20);
    select(1, 1, 2, 5);
    editor->paletteFill(8);
    const int steps = editor->document().stepCount();
    for (const auto& [name, text] : std::vector<std::pair<const char*, QString>>{
             {"mnuCascade", "0"}, {"mnuBrightness", "99999"}, {"mnuBrightness", ""}}) {
        action(name)->trigger();
        auto* amount = editor->findChildren<TransformAmount*>().last();
        auto* field = in<QSpinBox>(amount, "valueBox");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        EXPECT_FALSE(in<QPushButton>(amount, "OKButton")->isEnabled()) << name;
        EXPECT_FALSE(amount->problem().isEmpty()) << name;
        click(amount, "OKButton");
        click(amount, "CancelButton");
    }
    EXPECT_EQ(editor->document().stepCount(), steps);
    // 100 % changes nothing: no step.
    action("mnuBrightness")->trigger();
    click(editor->findChildren<TransformAmount*>().last(), "OKButton");
    EXPECT_EQ(editor->document().stepCount(), steps);
    EXPECT_EQ(row(1, 1, 6), "888880");
}

TEST_F(PatternToolsTest, AnEffectWithoutFramesHasNoPatternToOpen) {
    open(effectImage(3, 0));
    EXPECT_FALSE(action("mnuPattern")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdPattern")->isEnabled());
    editor->showPatternDialog();
    EXPECT_FALSE(editor->findChild<PatternDialog*>());
}

TEST_F(PatternToolsTest, TransformsWorkOnTheSelectionAndAskForTheirNumber) {
    editor->NewEffect(3, 10);
    select(1, 1, 1, 4);
    editor->paletteFill(8);
    select(1, 1, 2, 2);
    editor->paletteFill(2);
    select(1, 1, 2, 5);
    action("mnuReverse")->trigger();
    EXPECT_EQ(row(1, 1, 6), "088220");
    EXPECT_EQ(row(2, 1, 6), "000220");
    EXPECT_EQ(editor->document().undoText(), QStringLiteral("Обратить во времени"));
    expectSelection(1, 1, 2, 5);

    action("mnuBrightness")->trigger();
    auto* amount = dialog<TransformAmount>("TransformAmount");
    ASSERT_TRUE(amount);
    EXPECT_EQ(in<QSpinBox>(amount, "valueBox")->value(), 100);
    in<QSpinBox>(amount, "valueBox")->setValue(150);
    click(amount, "OKButton");
    EXPECT_EQ(row(1, 1, 6), "0cc330");
    EXPECT_EQ(editor->document().undoText(), QStringLiteral("Яркость"));

    action("mnuCascade")->trigger();
    amount = editor->findChildren<TransformAmount*>().last();
    click(amount, "CancelButton");
    EXPECT_EQ(editor->document().undoText(), QStringLiteral("Яркость"));

    select(1, 1, 1, 1); // one cell: the whole effect
    action("mnuLength")->trigger();
    amount = editor->findChildren<TransformAmount*>().last();
    EXPECT_EQ(in<QSpinBox>(amount, "valueBox")->value(), 10);
    in<QSpinBox>(amount, "valueBox")->setValue(20);
    click(amount, "OKButton");
    EXPECT_EQ(effect().FrameCount(), 20);
    EXPECT_EQ(row(1, 1, 12), "00cccc333300");
    EXPECT_EQ(grid()->Cols(), 21);
    EXPECT_EQ(editor->preview().ProgressBar1->maximum(), 20);
    editor->document().undo();
    EXPECT_EQ(effect().FrameCount(), 10);
    EXPECT_EQ(grid()->Cols(), 11);
}

} // namespace
