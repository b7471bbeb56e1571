#include "WindowMakers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
class ClosingWindows : public ::testing::TestWithParam<WindowMaker> {};
} // namespace

void PrintTo(const WindowMaker& maker, std::ostream* os);

// Freeing a window while another entry is typed into one of its editable boxes: the box settles
// the entry as the focus leaves, and the window must not hear it half-freed (the sanitizer build
// reports it if it does).
TEST_P(ClosingWindows, WhileAnEntryIsTypedIntoABox) {
    WindowContext context;
    std::unique_ptr<QWidget> window = GetParam().make(context);
    window->show();
    QApplication::setActiveWindow(window.get());
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (box->isEditable() && box->count() > 1) {
            box->lineEdit()->setFocus();
            box->lineEdit()->setText(box->itemText((box->currentIndex() + 1) % box->count()));
            break;
        }
    }
    window.reset();
    EXPECT_TRUE(context.prompts.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(AllWindows, ClosingWindows, ::testing::ValuesIn(windowMakers()),
                         [](const ::testing::TestParamInfo<WindowMaker>& info) {
                             return std::string(info.param.name);
                         });
