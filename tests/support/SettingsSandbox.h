#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

// Keeps the program's settings of one test in a scratch folder: Qt's test mode moves them off
// the user's own, and a home of the test's own keeps tests that run side by side apart.
class SettingsSandbox {
public:
    SettingsSandbox() : m_home(qgetenv("HOME")) {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", m_dir.path().toLocal8Bit());
    }
    // Test mode stays on: no test of the run may reach the user's settings afterwards either.
    ~SettingsSandbox() { qputenv("HOME", m_home); }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    QString home() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
};
