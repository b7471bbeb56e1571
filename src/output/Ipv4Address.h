#pragma once

#include <QString>

#include <cstdint>

// Whether every character is one of the digits 0 to 9 (an empty text has none that is not).
bool isAllDigits(const QString& text);

// An IPv4 address, or none (the null address): what the network output sends to. Only the
// dotted form of four numbers is read, so anything else (an IPv6 address, a name) is left to the
// name service.
class Ipv4Address {
public:
    Ipv4Address() = default;
    // The address as a number in host byte order: 127.0.0.1 is 0x7F000001.
    explicit constexpr Ipv4Address(uint32_t value) : m_value(value), m_null(false) {}

    static constexpr Ipv4Address loopback() { return Ipv4Address(0x7F000001); }
    // The address written as "192.168.1.50": four decimal numbers up to 255, a leading zero
    // allowed; the null address for any other text.
    static Ipv4Address fromText(const QString& text);

    bool isNull() const { return m_null; }
    uint32_t value() const { return m_value; }
    // 127.0.0.0/8: this machine.
    bool isLoopback() const { return !m_null && (m_value >> 24) == 127; }
    // The dotted form; empty for the null address.
    QString toString() const;

    friend bool operator==(const Ipv4Address&, const Ipv4Address&) = default;

private:
    uint32_t m_value = 0;
    bool m_null = true;
};
