#include "Ipv4Address.h"

#include <QStringList>

#include <algorithm>

bool isAllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

Ipv4Address Ipv4Address::fromText(const QString& text) {
    // Read here rather than by the system's readers: they take a leading zero for an octal
    // number, so "192.168.001.010" would be 192.168.1.8, and the settings take it as written.
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) {
        return {};
    }
    uint32_t value = 0;
    for (const QString& part : parts) {
        const int number = part.toInt();
        if (part.isEmpty() || part.size() > 3 || !isAllDigits(part) || number > 255) {
            return {};
        }
        value = value << 8 | static_cast<uint32_t>(number);
    }
    return Ipv4Address(value);
}

QString Ipv4Address::toString() const {
    if (m_null) {
        return {};
    }
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_value >> 24)
        .arg((m_value >> 16) & 0xFF)
        .arg((m_value >> 8) & 0xFF)
        .arg(m_value & 0xFF);
}
