#include "CellGrid.h"
#include "ChannelNamesDialog.h"
#include "EffEditor.h"
#include "Effect.h"
#include "Eventually.h"
#include "MainWindowParts.h"
#include "Manager.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "SceneRenderer.h"
#include "Twips.h"
#include "View.h"
#include "frmTransmission.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// What a widget's tooltip says when the pointer rests at `at` on it.
QString tipAt(QWidget& widget, QPoint at = {2, 2}) {
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : widget.toolTip();
}

// The main window over a project of one effect, whose dialogs a test takes in hand.
class ChannelNamesTest : public ::testing::Test, protected MainWindowParts {
protected:
    void openProject(uint8_t type) {
        window.setShowModal([this](QDialog& d) { shown = &d; });
        QString error;
        effect = dir.path(QStringLiteral("a.eff"));
        ASSERT_TRUE(writeEffectFile(effect, Effect(type, 20), &error));
        window.project().open(ProjectData{type, {effect}, {effect}});
    }
    // Types a name into the dialog's field of `channel` and finishes it as Enter does.
    static void name(ChannelNamesDialog& dialog, int channel, const QString& text) {
        QLineEdit* field = dialog.txtName[size_t(channel - 1)];
        field->selectAll();
        field->insert(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QDialog* shown = nullptr;
    QString effect;
};

} // namespace

TEST_F(ChannelNamesTest, EachNameIsOneStepAndEveryWindowShowsItBesideTheNumber) {
    openProject(3);
    window.showEffectsEditor();
    EffEditor& editor = *window.effEditor();
    ASSERT_TRUE(editor.openEffectFile(effect));
    View& view = window.view();
    const int narrow = editor.grid()->colWidth(0);

    trigger("mnuChannels");
    auto* dialog = qobject_cast<ChannelNamesDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->txtName.size(), 16u);
    name(*dialog, 3, QStringLiteral("Крыша"));
    name(*dialog, 16, QStringLiteral("Ёлка у крыльца слева"));
    EXPECT_EQ(state.ChannelNames.size(), 16);
    EXPECT_EQ(state.ChannelNames[2], QStringLiteral("Крыша"));
    EXPECT_EQ(window.project().stepCount(), 2);
    EXPECT_EQ(window.project().stepText(0), QStringLiteral("Имена каналов"));

    // The editor's channel column grows until the longest name is whole.
    const CellSource& cells = *editor.grid()->source();
    EXPECT_EQ(cells.text(3, 0), QStringLiteral("3 Крыша"));
    EXPECT_EQ(cells.text(4, 0), QStringLiteral("4"));
    const QString longest = cells.text(16, 0);
    EXPECT_GT(editor.grid()->colWidth(0), narrow);
    EXPECT_LE(editor.grid()->fontMetrics().horizontalAdvance(longest) + 4,
              editor.grid()->colWidth(0));
    EXPECT_EQ(cells.toolTip(3, 5).left(20), QStringLiteral("Канал 3: Крыша, кадр"));
    // The indicator boxes of the manager, the track and the editor's player.
    EXPECT_EQ(tipAt(*window.manager().Picture1[2]), QStringLiteral("Канал 3: Крыша"));
    EXPECT_EQ(tipAt(*editor.preview().Picture2[2]), QStringLiteral("Канал 3: Крыша"));
    EXPECT_EQ(tipAt(*window.manager().Picture1[3]), QStringLiteral("Канал 4"));
    // The scene's channel buttons.
    EXPECT_EQ(view.findChild<QRadioButton*>(QStringLiteral("Option1_2"))->toolTip(),
              QStringLiteral("Канал 3: Крыша\nНажмите для выбора канала"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("Picture2_15"))->toolTip(),
              QStringLiteral("Канал 16: Ёлка у крыльца слева\nЩелкните дважды для выбора цвета"));
    EXPECT_EQ(view.findChild<QRadioButton*>(QStringLiteral("Option1_0"))->toolTip(),
              QStringLiteral("Нажмите для выбора канала"));

    // Undone while the dialog is open: the field and the windows follow.
    window.project().undo();
    EXPECT_TRUE(dialog->txtName[15]->text().isEmpty());
    EXPECT_EQ(dialog->txtName[2]->text(), QStringLiteral("Крыша"));
    EXPECT_EQ(cells.text(16, 0), QStringLiteral("16"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("Picture2_15"))->toolTip(),
              QStringLiteral("Щелкните дважды для выбора цвета"));
    dialog->cmdClose->click();
}

TEST_F(ChannelNamesTest, AnEightChannelProjectNamesEight) {
    openProject(0);
    trigger("mnuChannels");
    auto* dialog = qobject_cast<ChannelNamesDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtName.size(), 8u);
    EXPECT_EQ(dialog->txtName[0]->maxLength(), 24);
}

TEST_F(ChannelNamesTest, TheSceneTellsAPointsChannelAndShowsTheLampsTheTestLights) {
    openProject(0);
    ASSERT_TRUE(window.project().setChannelNames({QString(), QString(), QStringLiteral("Крыша")}));
    View& view = window.view();
    window.showSceneEditor();
    auto* surface = view.findChild<QWidget*>(QStringLiteral("Picture1"));
    const QPoint inside = surface->contentsRect().topLeft();
    // A point of channel 1 and one of channel 3.
    QTest::mouseClick(surface, Qt::LeftButton, {}, inside + QPoint(40, 40));
    view.findChild<QRadioButton*>(QStringLiteral("Option1_2"))->click();
    QTest::mouseClick(surface, Qt::LeftButton, {}, inside + QPoint(120, 80));

    EXPECT_EQ(tipAt(*surface, inside + QPoint(122, 79)), QStringLiteral("Канал 3: Крыша"));
    EXPECT_EQ(tipAt(*surface, inside + QPoint(40, 40)), QStringLiteral("Канал 1"));
    EXPECT_EQ(view.channelAt({300, 300}), 0);

    const auto pixel = [&view](QPoint at) { return view.document().surface().image().pixel(at); };
    const QRgb roofAsDrawn = pixel({120, 80});
    trigger("mnuTransmission");
    auto* transmission = qobject_cast<frmTransmission*>(shown);
    ASSERT_NE(transmission, nullptr);
    transmission->Combo1->setCurrentIndex(0);
    transmission->cmdTest->click();
    ASSERT_EVENTUALLY(
        transmission->StatusLine->text().startsWith(QStringLiteral("Проверка каналов")), 5000);
    QTest::mouseClick(transmission->Picture2[2], Qt::LeftButton);
    EXPECT_EQ(transmission->StatusLine->text(),
              QStringLiteral("Проверка каналов: горит Канал 3: Крыша"));
    EXPECT_EQ(pixel({120, 80}), view.document().renderer().frameColor(2, 15));
    EXPECT_EQ(pixel({40, 40}), view.document().renderer().frameColor(0, 0));
    transmission->cmdTest->click();
    EXPECT_EQ(pixel({120, 80}), roofAsDrawn);
}
