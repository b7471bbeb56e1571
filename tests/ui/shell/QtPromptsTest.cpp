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
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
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

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FilterCase.
// Without it a failing case would be printed as the raw bytes of its two pointers.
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
                                           FilterCase{"Проекты и показы *.prj;*.rig|*.prj;*.rig",
                                                      "Проекты и показы (*.prj *.rig)"},
                                           FilterCase{"Прошивки *.BIN|*.bin", "Прошивки (*.bin)"},
                                           FilterCase{"*.scn|*.scn", "*.scn"},
                                           FilterCase{"*.jpg;*.bmp|*.jpg;*.bmp", "*.jpg *.bmp"},
                                           FilterCase{"Картинки|*.png;*.jpg|Все файлы|*",
                                                      "Картинки (*.png *.jpg);;Все файлы (*)"}));

TEST(PictureFilter, OffersEveryFormatQtReadsAndAnyFile) {
    const QString filter = View::pictureFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Картинки|")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("|Все файлы|*")));
    // Part 0 is the description and part 1 its patterns, which are parted by semicolons.
    const QStringList patterns = filter.split(u'|')[1].split(u';');
    for (const char* format : {"png", "jpg", "jpeg", "bmp", "gif"}) {
        EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + QLatin1String(format))) << format;
    }
}

// A short text under a long title: the box is wide enough for the title and the window
// manager's buttons beside it.
TEST(MessageBox, IsWideEnoughForItsTitle) {
    // Much longer than the text "Каналов: 8", so a box sized by its text alone would be too
    // narrow.
    const QString title = QStringLiteral("Параметры эффекта");
    QMessageBox box;
    QtPrompts::prepare(box, QStringLiteral("Каналов: 8"), title, Prompts::Icon::Information,
                       Prompts::Buttons::Ok);
    // The title is measured in bold, so that a title bar with bold text has room as well.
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
        // Qt marks the underlined letter with "&", and its place is of no interest here.
        return box.button(b)->text().remove(u'&');
    };
    EXPECT_EQ(text(QMessageBox::Yes), QStringLiteral("Да"));
    EXPECT_EQ(text(QMessageBox::No), QStringLiteral("Нет"));
    EXPECT_EQ(text(QMessageBox::Cancel), QStringLiteral("Отмена"));
}

TEST(SaveDialog, AddsTheChosenTypesExtensionOnlyToANameWithoutOne) {
    // An extension already typed wins over the chosen type, a dot in a folder name is not an
    // extension, and "*" has none to add. An empty path stays empty and does not become ".gif".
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

TEST(FileDialogs, StartInTheFolderAndAtTheNameGiven) {
    QTemporaryDir shows;
    EXPECT_EQ(DialogMemory::kindOf(QStringLiteral("Картинки|*.PNG;*.jpg|Все файлы|*")),
              QStringLiteral("*,*.jpg,*.png"));
    QFileDialog dialog;
    prepareFileDialog(dialog, QStringLiteral("Эффекты *.eff|*.eff"), QFileDialog::AcceptSave,
                      {shows.path(), QStringLiteral("run.eff")});
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(shows.path()).canonicalPath());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    ASSERT_FALSE(dialog.selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(dialog.selectedFiles().constFirst()).fileName(), QStringLiteral("run.eff"));
    // A new document is offered no name.
    QFileDialog unnamed;
    prepareFileDialog(unnamed, QStringLiteral("*.scn|*.scn"), QFileDialog::AcceptSave,
                      {shows.path(), QString()});
    auto* name = unnamed.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().isEmpty());
}

TEST(FileDialogs, SizesAreInRussianUnits) {
    const struct {
        qint64 bytes;
        const char* shown;
    } cases[] = {
        {0, "0 Б"},
        {1023, "1\u00a0023 Б"},
        {1024, "1,0 КБ"},
        {3 * 1024, "3,0 КБ"},
        {1536 * 1024, "1,5 МБ"},
        {qint64(2) << 30, "2,0 ГБ"},
        {qint64(5) << 40, "5,0 ТБ"},
        {qint64(2048) << 40, "2\u00a0048,0 ТБ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileSizeText(c.bytes), QString::fromUtf8(c.shown)) << c.bytes;
    }
}

// Whatever the locale the program runs in: folders, sizes and dates in Russian.
TEST(FileDialogs, FoldersSizesAndDatesAreRussianAndTheirColumnsWideEnough) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shows")));
    QFile file(dir.filePath(QStringLiteral("big.eff")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024, 'x'));
    file.close();
    const QDateTime stamp(QDate(2026, 12, 24), QTime(17, 30));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog;
    prepareFileDialog(dialog, QStringLiteral("Эффекты *.eff|*.eff"), QFileDialog::AcceptOpen,
                      {dir.path(), QString()});
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }, 5000));
    const auto cell = [&](const char* name, int column) {
        for (int row = 0; row < model->rowCount(root); ++row) {
            if (model->index(row, 0, root).data().toString() == QLatin1String(name)) {
                return model->index(row, column, root).data().toString();
            }
        }
        return QStringLiteral("(no row)");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cell("shows", 2).isEmpty(); }, 5000));
    EXPECT_EQ(cell("shows", 2), QStringLiteral("Папка"));
    EXPECT_EQ(cell("big.eff", 1), QStringLiteral("3,0 КБ"));
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    EXPECT_EQ(cell("big.eff", 3), ru.toString(stamp, QLocale::ShortFormat));
    for (int column = 1; column <= 3; ++column) {
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QString text = model->index(row, column, root).data().toString();
            EXPECT_GT(view->header()->sectionSize(column),
                      view->fontMetrics().horizontalAdvance(text))
                << column;
        }
    }
    dialog.close();
    QLocale::setDefault(before);
}

// One box right after another finds no window active: the second is still centred on the window
// the first was over, or on the main window, not on the screen.
TEST(MessageBox, ComesOverTheMainWindowWhenNoWindowIsActive) {
    QtPrompts prompts;
    EXPECT_EQ(prompts.dialogParent(), QApplication::activeWindow());
    QWidget main;
    prompts.setMainWindow(&main);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(prompts.dialogParent(), nullptr) << "a hidden main window centres nothing";
    main.show();
    EXPECT_EQ(prompts.dialogParent(), &main);

    // A question right after a file dialog over the effects editor comes over the editor.
    QWidget editor;
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(prompts.dialogParent(), &editor);
    {
        QWidget fileDialog;
        fileDialog.show();
        fileDialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fileDialog));
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(prompts.dialogParent(), &editor);
    editor.hide();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(prompts.dialogParent(), &main) << "a hidden window centres nothing";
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
