// Runs a window test executable inside a QApplication on the offscreen platform, so window tests
// need no display, with the fonts and Qt's Russian texts the program itself sets up, and with
// Qt's test locations for settings.
#include "Fonts.h"
#include "QtTranslation.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    const TestEnvironment environment;
    QApplication app(argc, argv);
    installQtRussian(app);
    setUpDesignFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
