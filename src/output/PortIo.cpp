/*
 * Picks the port backend from the environment: a non-empty LUMIVOR_PORT_TRACE wins, whatever
 * LUMIVOR_LPT holds.
 */
#include "PortIo.h"

#include "PpdevPortIo.h"
#include "TracePortIo.h"

std::unique_ptr<PortIo> makePortIo() {
    const QString trace = qEnvironmentVariable("LUMIVOR_PORT_TRACE");
    if (!trace.isEmpty()) {
        return std::make_unique<TracePortIo>(trace);
    }
    return std::make_unique<PpdevPortIo>(qEnvironmentVariable("LUMIVOR_LPT"));
}
