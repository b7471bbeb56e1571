#pragma once

#include "LiveRun.h"
#include "frmTransmission.h"

#include <QTest>

// The transmission dialog opens its device on the output thread: waits until it is open or has
// failed.
inline void waitForTheDevice(frmTransmission& d) {
    QTRY_VERIFY_WITH_TIMEOUT(d.liveRun().state() != LiveRun::State::Connecting, 5000);
}
