#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

// Whatever a test does, the user's own settings and data stay out of its reach, and so do those
// of the tests before it: the settings remember windows and files, the data location holds the
// recovery copies. Lives as long as the test run: HOME points into it.
class TestEnvironment {
public:
    TestEnvironment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", m_home.path().toLocal8Bit());
    }

private:
    const QTemporaryDir m_home;
};
