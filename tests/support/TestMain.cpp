// Runs a test executable inside a QApplication on the offscreen platform, so window tests need
// no display, with the fonts and Qt's Russian texts the program itself sets up, and with Qt's
// test locations for settings.
#include "Fonts.h"
#include "QtTranslation.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Whatever a test does, the user's own settings and data stay out of its reach, and so do
    // those of the tests before it: the settings remember windows and files, the data location
    // holds the recovery copies.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    installQtRussian(app);
    setUpDesignFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
