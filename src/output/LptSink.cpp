#include "LptSink.h"

#include "PortIo.h"

LptSink::LptSink(PortIo& port, uint16_t base, int channels)
    : m_port(port), m_base(base), m_channels(channels) {}

LptSink::~LptSink() {
    close();
}

bool LptSink::open() {
    m_error.clear();
    // Only the start's reset is checked: a port that cannot be reached fails every write, and a
    // run that went on would write into nothing without a word.
    if (!write(lptResetSequence())) {
        m_error = QStringLiteral("Параллельный порт %1 недоступен: устройство порта отсутствует "
                                 "или закрыто для программы, вывод не начат.")
                      .arg(QString::number(m_base, 16).toUpper());
        const PortIo::Failure failure = m_port.lastFailure();
        if (!failure.device.isEmpty()) {
            m_error += QStringLiteral("\nУстройство порта: %1. Сообщение системы: %2")
                           .arg(failure.device, failure.systemText);
        }
        return false;
    }
    m_open = true;
    return true;
}

bool LptSink::send(const FrameValues& values) {
    if (!m_open) {
        return false;
    }
    // A frame's writes are not checked: a board without read-back cannot tell a lost one.
    write(m_channels == 16 ? lpt16Sequence(values) : lpt8Sequence(values));
    return true;
}

void LptSink::close() {
    if (!m_open) {
        return;
    }
    m_open = false;
    write(lptResetSequence());
}

bool LptSink::write(const RegisterWrites& writes) {
    bool allWritten = true;
    for (const RegisterWrite& w : writes) {
        allWritten &= m_port.SetPortVal(static_cast<uint16_t>(m_base + w.offset), w.value, 1);
    }
    return allWritten;
}
