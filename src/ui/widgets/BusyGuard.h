#pragma once

#include <QGuiApplication>

// Shows the busy pointer for the guard's lifetime, so no early return leaves the hourglass up.
class BusyGuard {
public:
    BusyGuard() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyGuard() { QGuiApplication::restoreOverrideCursor(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};
