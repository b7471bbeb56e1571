#include "QtPrompts.h"
#include "View.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMessageBox>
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
              QFontMetrics(bold).horizontalAdvance(title) + QtPrompts::TitleButtonsRoom);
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
