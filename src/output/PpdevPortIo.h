#pragma once

#include "PortIo.h"

#include <map>

// The parallel port through the kernel's ppdev interface (/dev/parportN). Each device is opened
// and claimed at its first write and released at shut-down.
class PpdevPortIo : public PortIo {
public:
    // `overrideDevice`, when not empty, stands for the device of both base addresses.
    explicit PpdevPortIo(QString overrideDevice = {});
    ~PpdevPortIo() override;

    bool InitializeWinIo() override;
    bool ShutdownWinIo() override;
    bool SetPortVal(uint16_t address, uint32_t value, uint8_t size) override;
    bool InstallWinIoDriver(const QString& driverPath, bool demandLoaded) override;
    bool RemoveWinIoDriver() override;
    Failure lastFailure() const override { return m_failure; }

    // The device file that serves a base address, or empty for an address that is no base.
    QString deviceFor(uint16_t base) const;

private:
    int claimedDevice(uint16_t base);
    // Keeps what the system said about `device` just now.
    void noteFailure(const QString& device);

    QString m_override;
    std::map<uint16_t, int> m_fds; // base address -> claimed file descriptor
    Failure m_failure;
};
