#pragma once

#include <QString>

#include <cstdint>
#include <memory>

// The program's only way to the parallel port's registers. The real backend drives the kernel's
// ppdev interface; the trace backend writes every register write to a file as a line, for users
// without hardware and for checking the output from outside.
class PortIo {
public:
    // The last write that failed as the system told it: the device and the system's own words,
    // which come in English. Empty when the backend has no device to name.
    struct Failure {
        QString device;
        QString systemText;
    };

    virtual ~PortIo() = default;

    // Opens the layer once per run; true when the port can be reached.
    virtual bool InitializeWinIo() = 0;
    virtual bool ShutdownWinIo() = 0;
    // Writes one byte to a port register: the data register at the base address, the control
    // register at base + 2. Any other address fails.
    virtual bool SetPortVal(uint16_t address, uint32_t value, uint8_t size) = 0;
    virtual bool InstallWinIoDriver(const QString& driverPath, bool demandLoaded) = 0;
    virtual bool RemoveWinIoDriver() = 0;

    virtual Failure lastFailure() const { return {}; }
};

// The backend the environment asks for: LUMIVOR_PORT_TRACE=FILE selects the trace file,
// otherwise ppdev (LUMIVOR_LPT names another device than /dev/parport0 and /dev/parport1).
std::unique_ptr<PortIo> makePortIo();

// The two base addresses a user can choose and the register offsets behind them.
constexpr uint16_t LptBase378 = 0x378;
constexpr uint16_t LptBase278 = 0x278;
constexpr uint16_t LptControlOffset = 2;
