// Runs a model test executable inside a QGuiApplication on the offscreen platform, with Qt's test
// locations for settings. No widget is linked: a model test that needs a window belongs under
// tests/ui/.
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    const TestEnvironment environment;
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
