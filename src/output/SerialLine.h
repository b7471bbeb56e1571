#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

// The light controller's serial line: 19200 baud, 8 data bits, no parity, 1 stop bit, no flow
// control. COM n is /dev/ttyS<n-1> unless LUMIVOR_COM<n> names another device (a USB adapter, a
// pseudo-terminal). The line belongs to the thread that opens it.
class SerialLine {
public:
    SerialLine();
    ~SerialLine();

    static QString devicePath(int comPort);

    // On failure errorText() is the message the user sees: "Ошибка ", the error number with a
    // blank before it, a blank, a sentence naming the port and its device, and the port's own
    // description.
    bool open(int comPort);
    // Hands the bytes over one at a time, in order, and waits until they have left. False when
    // the device has failed (unplugged, for instance); the line is closed then.
    bool write(QByteArrayView bytes, int timeoutMs);
    void close();
    bool isOpen() const;

    const QString& errorText() const { return m_error; }

private:
    void fail(const QString& what);

    std::unique_ptr<QSerialPort> m_port;
    QString m_portName; // "COM 10 (/dev/ttyS9)"
    QString m_error;
};
