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
    m_line.close();
}
