/*
 * Draws the channel boxes of four windows and looks at their pixels. The parameter names a window
 * and the prefix of its boxes; makerOf() finds the window's maker, and the test then repaints its
 * 16 boxes one by one in a light grey and reads the picture back.
 */
#include "IndicatorBox.h"
#include "WindowMakers.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct BoxesOf {
    const char* window;
    const char* prefix; // the boxes' names, prefix + index
};

void PrintTo(const BoxesOf& boxes, std::ostream* os) {
    *os << boxes.window;
}

class IndicatorBoxes : public ::testing::TestWithParam<BoxesOf> {};

// An unknown name throws, so a misspelt parameter fails its test instead of leaving it nothing to
// check.
const WindowMaker& makerOf(const char* name) {
    for (const WindowMaker& m : windowMakers()) {
        if (qstrcmp(m.name, name) == 0) {
            return m;
        }
    }
    throw std::invalid_argument(name);
}

} // namespace

// A box lit as light as the dialog still stands out by its border, shows its channel, and keeps
// exactly the grey its value gives.
TEST_P(IndicatorBoxes, EveryBoxHasABorderAndItsChannelNumber) {
    WindowContext context;
    std::unique_ptr<QWidget> window = makerOf(GetParam().window).make(context);
    window->show();
    for (int k = 0; k < 16; ++k) {
        const QString name = QLatin1String(GetParam().prefix) + QString::number(k);
        auto* box = window->findChild<IndicatorBox*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        // Names count from 0 and channels from 1: the box ending in 0 shows channel 1, the one
        // ending in 15 channel 16.
        EXPECT_EQ(box->channel(), k + 1);

        const QColor lit(240, 240, 240);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, lit);
        box->setPalette(palette);
        const QImage picture = box->grab().toImage();
        // Drawing must leave the palette's colour as it was set.
        EXPECT_EQ(box->palette().color(QPalette::Window), lit);
        const QRgb border = IndicatorBox::borderColor().rgb();
        const int w = picture.width();
        const int h = picture.height();
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
            EXPECT_EQ(picture.pixel(corner), border) << name.toStdString();
        }
        int grey = 0;
        int digit = 0;
        // The outermost pixels are left out, so a dark border cannot be counted as the digit. The
        // fill of 240 is far above the limit of 128, so what counts as dark is the drawn number.
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                grey += picture.pixel(x, y) == lit.rgb();
                digit += qGray(picture.pixel(x, y)) < 128;
            }
        }
        EXPECT_GT(grey, 0) << name.toStdString();
        EXPECT_GT(digit, 0) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Players, IndicatorBoxes,
    ::testing::Values(BoxesOf{"Manager", "Picture1_"}, BoxesOf{"Track", "Picture1_"},
                      BoxesOf{"EffEditor", "Picture2_"}, BoxesOf{"frmTransmission", "Picture2_"}),
    [](const ::testing::TestParamInfo<BoxesOf>& info) { return std::string(info.param.window); });
