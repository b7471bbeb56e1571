#pragma once

#include "OutputDevices.h"
#include "PortIo.h"

// The sink of a device named as the play verb names it, on `port` for the parallel devices.
inline SinkMaker deviceSink(const char* name, PortIo& port, uint16_t lptBase = LptBase378,
                            int comPort = 1) {
    SinkSettings settings;
    settings.port = &port;
    settings.LptBase = lptBase;
    settings.ComPort = comPort;
    return outputSinkMaker(outputDeviceIndex(QLatin1String(name)), settings);
}
