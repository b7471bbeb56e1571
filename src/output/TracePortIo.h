#pragma once

#include "PortIo.h"

#include <QFile>

// Appends every register write to a text file as "AAAA VV" (address and value in hex), for users
// without hardware and for checking the output from outside. The file is a log that grows line by
// line while output runs, so it is appended to rather than saved whole.
class TracePortIo : public PortIo {
public:
    explicit TracePortIo(QString path);

    bool InitializeWinIo() override;
    bool ShutdownWinIo() override;
    bool SetPortVal(uint16_t address, uint32_t value, uint8_t size) override;
    bool InstallWinIoDriver(const QString& driverPath, bool demandLoaded) override;
    bool RemoveWinIoDriver() override;
    Failure lastFailure() const override { return m_failure; }

    static QByteArray traceLine(uint16_t address, uint32_t value);

private:
    bool isRegister(uint16_t address) const;

    QFile m_file;
    Failure m_failure;
};
