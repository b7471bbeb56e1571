#pragma once

#include "Eventually.h"
#include "LiveRun.h"
#include "frmTransmission.h"

#include <QTest>

// The transmission dialog opens its device on the output thread: waits until it is open or has
// failed.
inline void waitForTheDevice(frmTransmission& d) {
    ASSERT_EVENTUALLY(d.liveRun().state() != LiveRun::State::Connecting, 5000);
}
