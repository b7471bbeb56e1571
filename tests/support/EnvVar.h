#pragma once

#include <QByteArray>
#include <QString>

// Sets the variable for the life of a test and takes it away after.
struct EnvVar {
    EnvVar(const char* name, const QString& value) : m_name(name) {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar() { qunsetenv(m_name); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    const char* m_name;
};
