#include "QtPrompts.h"
#include "DialogMemory.h"
#include "FileDialogs.h"
#include "SettingsSandbox.h"
#include "TitleRoom.h"
#include "View.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
struct FilterCase {
    const char* program; // as the windows pass it to the prompts
    const char* shown;   // as Qt's file dialog gets it
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.program;
}

class QtFilter : public ::testing::TestWithParam<FilterCase> {};
} // namespace

// Each pattern shows once, after its description.
TEST_P(QtFilter, ShowsEachPatternOnce) {
    EXPECT_EQ(QtPrompts::qtFilter(QString::fromUtf8(GetParam().program)),
              QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(ProgramFilters, QtFilter,
                         ::testing::Values(FilterCase{"Эффекты *.eff|*.eff", "Эффекты (*.eff)"},
                                           FilterCase{"Проекты *.prj|*.prj", "Проекты (*.prj)"},
                                           FilterCase{"Прошивки *.BIN|*.bin", "Прошивки (*.bin)"},
                                           FilterCase{"*.scn|*.scn", "*.scn"},
                                           FilterCase{"*.jpg;*.bmp|*.jpg;*.bmp", "*.jpg *.bmp"},
                                           FilterCase{"Картинки|*.png;*.jpg|Все файлы|*",
                                                      "Картинки (*.png *.jpg);;Все файлы (*)"}));

TEST(PictureFilter, OffersEveryFormatQtReadsAndAnyFile) {
    const QString filter = View::pictureFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Картинки|")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("|Все файлы|*")));
    const QStringList patterns = filter.split(u'|')[1].split(u';');
    for (const char* format : {"png", "jpg", "jpeg", "bmp", "gif"}) {
        EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + QLatin1String(format))) << format;
    }
}

// A short text under a long title: the box is wide enough for the title and the window
// manager's buttons beside it.
TEST(MessageBox, IsWideEnoughForItsTitle) {
    const QString title = QStringLiteral("Параметры эффекта");
    QMessageBox box;
    QtPrompts::prepare(box, QStringLiteral("Каналов: 8"), title, Prompts::Icon::Information,
                       Prompts::Buttons::Ok);
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_GE(box.sizeHint().width(),
              QFontMetrics(bold).horizontalAdvance(title) + TitleButtonsRoom);
    EXPECT_EQ(box.windowTitle(), title);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
}

// The question before work would be lost: Да, Нет and Отмена, and Esc or the close box are
// Отмена.
TEST(MessageBox, TheSaveQuestionOffersYesNoAndCancel) {
    QMessageBox box;
    QtPrompts::prepare(box, QStringLiteral("Сохранить изменения сцены?"),
                       QStringLiteral("Редактор Сцен"), Prompts::Icon::Question,
                       Prompts::Buttons::YesNoCancel);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Cancel));
    // Their texts without the underlined letter.
    const auto text = [&box](QMessageBox::StandardButton b) {
        return box.button(b)->text().remove(u'&');
    };
    EXPECT_EQ(text(QMessageBox::Yes), QStringLiteral("Да"));
    EXPECT_EQ(text(QMessageBox::No), QStringLiteral("Нет"));
    EXPECT_EQ(text(QMessageBox::Cancel), QStringLiteral("Отмена"));
}

TEST(SaveDialog, AddsTheChosenTypesExtensionOnlyToANameWithoutOne) {
    const struct {
        const char* path;
        const char* chosen;
        const char* result;
    } cases[] = {
        {"/shows/xmas", "Видео MP4 (*.mp4)", "/shows/xmas.mp4"},
        {"/shows/xmas", "Анимация GIF (*.gif)", "/shows/xmas.gif"},
        {"/shows/xmas.gif", "Видео MP4 (*.mp4)", "/shows/xmas.gif"},
        {"/shows.d/xmas", "Анимация GIF (*.gif)", "/shows.d/xmas.gif"},
        {"/shows/xmas", "Все файлы (*)", "/shows/xmas"},
        {"", "Анимация GIF (*.gif)", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withChosenExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.chosen)),
                  QString::fromUtf8(c.result))
            << c.path << " / " << c.chosen;
    }
}

TEST(FileDialogs, EachKindOfFileStartsWhereItsLastFileWas) {
    SettingsSandbox sandbox;
    QTemporaryDir shows;
    QTemporaryDir scenes;
    ASSERT_TRUE(QDir(shows.path()).mkpath(QStringLiteral(".")));
    const QString effects = QStringLiteral("Эффекты *.eff|*.eff");
    const QString scenesFilter = QStringLiteral("*.scn|*.scn");
    EXPECT_EQ(DialogMemory::kindOf(QStringLiteral("Картинки|*.PNG;*.jpg|Все файлы|*")),
              QStringLiteral("*,*.jpg,*.png"));
    DialogMemory::remember(effects, shows.filePath(QStringLiteral("run.eff")));
    DialogMemory::remember(scenesFilter, scenes.filePath(QStringLiteral("hall.scn")));

    QFileDialog dialog;
    prepareFileDialog(dialog, effects, QFileDialog::AcceptOpen);
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(shows.path()).canonicalPath());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QFileDialog other;
    prepareFileDialog(other, scenesFilter, QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(other.directory()).canonicalPath(), QDir(scenes.path()).canonicalPath());
    EXPECT_EQ(other.acceptMode(), QFileDialog::AcceptSave);
}

TEST(FileDialogs, SizesAndDatesAreRussianAndTheirColumnsWideEnough) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("big.eff")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024, 'x'));
    file.close();
    const QDateTime stamp(QDate(2026, 12, 24), QTime(17, 30));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog;
    prepareFileDialog(dialog, QStringLiteral("Эффекты *.eff|*.eff"), QFileDialog::AcceptOpen);
    dialog.setDirectory(dir.path());
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 1; }, 5000));
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QModelIndex row = model->index(0, 0, root);
    EXPECT_EQ(model->index(0, 1, root).data().toString(), ru.formattedDataSize(3 * 1024));
    EXPECT_EQ(model->index(0, 3, root).data().toString(), ru.toString(stamp, QLocale::ShortFormat));
    EXPECT_EQ(row.data().toString(), QStringLiteral("big.eff"));
    for (int column = 1; column <= 3; ++column) {
        const QString text = model->index(0, column, root).data().toString();
        EXPECT_GT(view->header()->sectionSize(column), view->fontMetrics().horizontalAdvance(text))
            << column;
    }
    dialog.close();
}

// One box right after another finds no window active: the second is still centred on the main
// window, not on the screen.
TEST(MessageBox, ComesOverTheMainWindowWhenNoWindowIsActive) {
    QtPrompts prompts;
    EXPECT_EQ(prompts.dialogParent(), QApplication::activeWindow());
    QWidget main;
    prompts.setMainWindow(&main);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(prompts.dialogParent(), nullptr) << "a hidden main window centres nothing";
    main.show();
    EXPECT_EQ(prompts.dialogParent(), &main);
}

// A file dialog of the effects editor closes and the box that follows finds no window active: it
// still belongs to the editor, which the desktop then gives back the keys, not to the main window.
TEST(MessageBox, AfterAFileDialogComesOverTheWindowThatAskedWhileItIsOnScreen) {
    QtPrompts prompts;
    QWidget main;
    QWidget editor;
    prompts.setMainWindow(&main);
    main.show();
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(prompts.dialogParent(), &editor); // the file dialog's
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(prompts.dialogParent(), &editor);
    editor.hide();
    EXPECT_EQ(prompts.dialogParent(), &main);
}
