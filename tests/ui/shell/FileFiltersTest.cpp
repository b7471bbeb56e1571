/*
 * Two things are tested: turning the program's own filter text, where description and patterns are
 * joined by bars, into the form Qt's file dialog takes, and the picture filter that the scene
 * editor builds. The first test runs once for each pair in a table of parameters; the second takes
 * the finished filter apart and looks up picture formats in it.
 */
#include "QtPrompts.h"
#include "SceneEditor.h"

#include <gtest/gtest.h>

namespace {
struct FilterCase {
    const char* program; // as the windows pass it to the prompts
    const char* shown;   // as Qt's file dialog gets it
};

class QtFilter : public ::testing::TestWithParam<FilterCase> {};
} // namespace

// Each pattern shows once, after its description.
TEST_P(QtFilter, ShowsEachPatternOnce) {
    EXPECT_EQ(QtPrompts::qtFilter(QString::fromUtf8(GetParam().program)),
              QString::fromUtf8(GetParam().shown));
}

// A pattern already named in the description is not shown twice, even in other case, and a
// description that is nothing but patterns gets no brackets.
INSTANTIATE_TEST_SUITE_P(ProgramFilters, QtFilter,
                         ::testing::Values(FilterCase{"Эффекты *.eff|*.eff", "Эффекты (*.eff)"},
                                           FilterCase{"Проекты *.prj|*.prj", "Проекты (*.prj)"},
                                           FilterCase{"Прошивки *.BIN|*.bin", "Прошивки (*.bin)"},
                                           FilterCase{"*.scn|*.scn", "*.scn"},
                                           FilterCase{"*.jpg;*.bmp|*.jpg;*.bmp", "*.jpg *.bmp"},
                                           FilterCase{"Картинки|*.png;*.jpg|Все файлы|*",
                                                      "Картинки (*.png *.jpg);;Все файлы (*)"}));

TEST(PictureFilter, OffersEveryFormatQtReadsAndAnyFile) {
    const QString filter = SceneEditor::pictureFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Картинки|")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("|Все файлы|*")));
    // Split at the bars, "Картинки|*.png|Все файлы|*" gives four parts, and part 1 holds the
    // picture patterns.
    const QStringList patterns = filter.split(u'|')[1].split(u';');
    for (const char* format : {"png", "jpg", "jpeg", "bmp", "gif"}) {
        EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + QLatin1String(format))) << format;
    }
}
