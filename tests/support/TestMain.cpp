// Runs a test executable inside a QApplication on the offscreen platform, so window tests need
// no display, with the fonts and Qt's Russian texts the program itself sets up.
#include "Fonts.h"
#include "QtTranslation.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    installQtRussian(app);
    setUpDesignFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
