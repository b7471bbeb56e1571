#include "SerialSink.h"

SerialSink::SerialSink(int comPort, int frameTimeoutMs)
    : m_comPort(comPort), m_frameTimeoutMs(frameTimeoutMs) {}

SerialSink::~SerialSink() {
    close();
}

bool SerialSink::open() {
    m_error.clear();
    if (!m_line.open(m_comPort)) {
        m_error = m_line.errorText();
        return false;
    }
    return true;
}

bool SerialSink::send(const FrameValues& values) {
    if (m_line.write(serialFrame(values), m_frameTimeoutMs)) {
        return true;
    }
    m_error = QStringLiteral("Связь со световым контроллером прервана, вывод остановлен.\n") +
              m_line.errorText();
    return false;
}

void SerialSink::close() {
    // The controller keeps showing the last frame it got, so the stop steps end with a dark one,
    // as the reset darkens a parallel board. A line that has failed gets nothing more.
    if (m_line.isOpen()) {
        m_line.write(serialFrame(FrameValues{}), m_frameTimeoutMs);
    }
    m_line.close();
}
