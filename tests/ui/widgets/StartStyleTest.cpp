/*
 * Renders the same group box under StartStyle and under plain Fusion and requires identical
 * images, with and without a title and a check box.
 */
#include "StartStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The box does not take ownership of the style, which has to outlive this call.
QImage drawn(QStyle* style, const QString& title, bool checkable) {
    QGroupBox box(title);
    box.setStyle(style);
    box.setCheckable(checkable);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QCheckBox(QStringLiteral("Сетка")));
    box.resize(180, 90);
    QImage image(box.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without the fill, areas left unpainted could differ
    // at random.
    image.fill(Qt::white);
    box.render(&image);
    return image;
}

// The frame the start style paints in place of Fusion's is Fusion's to the pixel, whatever the
// box carries above it.
TEST(StartStyle, GroupBoxesLookAsUnderFusion) {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    StartStyle start;
    // The base style becomes owned by the start style, hence a second Fusion instance.
    start.setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct {
        const char* title;
        bool checkable;
    } cases[] = {{"Рисование", false}, {"", false}, {"", true}, {"Вывод на сцену", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.checkable ? ", checkable" : ""));
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(drawn(&start, title, c.checkable), drawn(fusion.get(), title, c.checkable));
    }
}

} // namespace
