#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A pseudo-terminal pair: the program opens the slave by its path, the test reads the master.
class Pty {
public:
    Pty() {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            m_path = QString::fromLocal8Bit(name);
        }
    }
    ~Pty() {
        closeMaster();
        if (m_slave >= 0) {
            ::close(m_slave);
        }
    }
    const QString& slavePath() const { return m_path; }
    // Reads until `count` bytes have come or nothing has come for `quietMs`.
    QByteArray read(int count, int quietMs = 2000) {
        QByteArray out;
        while (out.size() < count) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0) {
                break;
            }
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            out.append(buf, static_cast<int>(n));
        }
        return out;
    }
    // Takes whatever has arrived, without waiting, so that a long run never fills the line.
    QByteArray drain() {
        QByteArray out;
        for (;;) {
            pollfd p{m_master, POLLIN, 0};
            char buf[4096];
            if (m_master < 0 || ::poll(&p, 1, 0) <= 0) {
                return out;
            }
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0) {
                return out;
            }
            out.append(buf, static_cast<int>(n));
        }
    }
    // The terminal's size as a program on it asks for it, as a narrow window gives it.
    void setColumns(int columns) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = static_cast<unsigned short>(columns);
        ::ioctl(m_master, TIOCSWINSZ, &size);
    }
    // Hangs the line up, as pulling the cable out does.
    void closeMaster() {
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }
    // The slave is kept open by the test only until the program has its own handle on it.
    void closeSlave() {
        if (m_slave >= 0) {
            ::close(m_slave);
            m_slave = -1;
        }
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
