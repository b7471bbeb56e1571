#include "TracePortIo.h"

#include "SystemText.h"

#include <cerrno>

TracePortIo::TracePortIo(QString path) : m_file(std::move(path)) {}

bool TracePortIo::InitializeWinIo() {
    if (m_file.isOpen()) {
        return true;
    }
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_failure = {m_file.fileName(), systemErrorText(errno)};
        return false;
    }
    return true;
}

bool TracePortIo::ShutdownWinIo() {
    m_file.close();
    return true;
}

// Only the low byte of the value is kept: address 0x378 with value 0x1FF becomes "0378 ff".
QByteArray TracePortIo::traceLine(uint16_t address, uint32_t value) {
    return QByteArray::number(address, 16).rightJustified(4, '0') + ' ' +
           QByteArray::number(value & 0xFF, 16).rightJustified(2, '0') + '\n';
}

bool TracePortIo::isRegister(uint16_t address) const {
    return address == LptBase378 || address == LptBase278 ||
           address == LptBase378 + LptControlOffset || address == LptBase278 + LptControlOffset;
}

bool TracePortIo::SetPortVal(uint16_t address, uint32_t value, uint8_t size) {
    if (size != 1 || !isRegister(address) || !InitializeWinIo()) {
        return false;
    }
    const QByteArray line = traceLine(address, value);
    // Flushed at once so that a reader of the trace sees each write as it happens.
    errno = 0;
    if (m_file.write(line) != line.size() || !m_file.flush()) {
        m_failure = {m_file.fileName(), systemErrorText(errno)};
        return false;
    }
    return true;
}

// There is no driver behind a text file, so installing and removing one simply succeed.
bool TracePortIo::InstallWinIoDriver(const QString&, bool) {
    return true;
}

bool TracePortIo::RemoveWinIoDriver() {
    return true;
}
