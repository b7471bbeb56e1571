#include "SerialLine.h"

#include <QSerialPort>

namespace {
// The port's own descriptions are English; its error code says as much in the program's words.
QString portErrorText(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("такого порта нет");
    case QSerialPort::PermissionError:
        return QStringLiteral("нет прав или порт занят другой программой");
    case QSerialPort::OpenError:
        return QStringLiteral("порт уже открыт");
    case QSerialPort::WriteError:
        return QStringLiteral("ошибка записи");
    case QSerialPort::ReadError:
        return QStringLiteral("ошибка чтения");
    case QSerialPort::ResourceError:
        return QStringLiteral("порт пропал: устройство отключено");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("порт не поддерживает такую настройку");
    case QSerialPort::TimeoutError:
        return QStringLiteral("время ожидания истекло");
    case QSerialPort::NotOpenError:
        return QStringLiteral("порт не открыт");
    case QSerialPort::NoError:
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("неизвестная ошибка порта");
}
} // namespace

SerialLine::SerialLine() = default;

SerialLine::~SerialLine() {
    close();
}

QString SerialLine::devicePath(int comPort) {
    const QString named =
        qEnvironmentVariable(qPrintable(QStringLiteral("LUMIVOR_COM%1").arg(comPort)));
    // A variable that is set but empty counts as not set, so the port falls back to its ttyS name.
    if (!named.isEmpty()) {
        return named;
    }
    return QStringLiteral("/dev/ttyS%1").arg(comPort - 1);
}

bool SerialLine::open(int comPort) {
    close();
    m_error.clear();
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(devicePath(comPort));
    m_portName = QStringLiteral("COM %1 (%2)").arg(QString::number(comPort), devicePath(comPort));
    m_port->setBaudRate(QSerialPort::Baud19200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("Не удалось открыть порт %1").arg(m_portName));
        return false;
    }
    return true;
}

bool SerialLine::write(QByteArrayView bytes, int timeoutMs) {
    // m_error is left alone here, so the reason for an earlier failure stays readable.
    if (!isOpen()) {
        return false;
    }
    for (char byte : bytes) {
        if (m_port->write(&byte, 1) != 1) {
            fail(QStringLiteral("Порт %1 не принимает данные").arg(m_portName));
            return false;
        }
    }
    if (m_port->waitForBytesWritten(timeoutMs)) {
        return true;
    }
    // A slow line is no failure: what has not left yet goes out with the next frame.
    if (m_port->error() == QSerialPort::TimeoutError || m_port->error() == QSerialPort::NoError) {
        // QSerialPort keeps its last error until it is cleared, and an old timeout must not be
        // taken for the result of a later write.
        m_port->clearError();
        return true;
    }
    fail(QStringLiteral("Порт %1 не принимает данные").arg(m_portName));
    return false;
}

void SerialLine::fail(const QString& what) {
    // Our sentence before the reason says which port.
    m_error = QStringLiteral("Ошибка  %1 %2: %3")
                  .arg(QString::number(static_cast<int>(m_port->error())), what,
                       portErrorText(m_port->error()));
    m_port.reset();
}

void SerialLine::close() {
    if (m_port) {
        m_port->close();
        m_port.reset();
    }
}

bool SerialLine::isOpen() const {
    return m_port && m_port->isOpen();
}
