#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

#include <cstdint>
#include <vector>

// A receiver on an ephemeral port of 127.0.0.1, so that tests running side by side never meet
// and nothing leaves the machine.
class UdpReceiver {
public:
    UdpReceiver() { m_socket.bind(QHostAddress::LocalHost, 0); }

    uint16_t port() const { return m_socket.localPort(); }

    // The next datagram; an empty one when none arrives within the wait.
    QByteArray next(int waitMs = 2000) {
        if (!m_socket.hasPendingDatagrams() && !m_socket.waitForReadyRead(waitMs)) {
            return {};
        }
        QByteArray datagram(static_cast<int>(m_socket.pendingDatagramSize()), '\0');
        m_socket.readDatagram(datagram.data(), datagram.size());
        return datagram;
    }
    // Everything already delivered (loopback delivers at the moment of sending).
    std::vector<QByteArray> drain() {
        std::vector<QByteArray> all;
        while (m_socket.hasPendingDatagrams()) {
            all.push_back(next(0));
        }
        return all;
    }

private:
    QUdpSocket m_socket;
};
