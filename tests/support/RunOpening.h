#pragma once

#include "OutputThread.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

// Opens a run the way the program does, without blocking on the output thread: beginOutput(),
// then the event loop until the start steps are told. Empty when they went well, else the
// text they failed with.
struct RunOpening {
    bool opened = false;
    QString error;
};

inline RunOpening openRun(OutputThread& thread, int timeoutMs = 5000) {
    RunOpening result;
    result.error = QStringLiteral("the start steps were not told in time");
    QEventLoop loop;
    QObject::connect(&thread, &OutputThread::opened, &loop, [&] {
        result = {true, QString()};
        loop.quit();
    });
    QObject::connect(&thread, &OutputThread::openFailed, &loop, [&](const QString& error) {
        result = {false, error};
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    thread.beginOutput();
    loop.exec();
    return result;
}
