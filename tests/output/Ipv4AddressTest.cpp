#include "Ipv4Address.h"
#include "HostLookUp.h"

#include <gtest/gtest.h>

namespace {
struct AddressCase {
    const char* text;
    const char* read; // nullptr: not an address
    bool loopback;
};

TEST(Ipv4Addresses, AreReadOnlyInTheirDottedDecimalForm) {
    const AddressCase cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.255.3.4", "127.255.3.4", true},
        {"126.255.255.255", "126.255.255.255", false},
        {"128.0.0.1", "128.0.0.1", false},
        {"192.168.1.50", "192.168.1.50", false},
        // The address of no machine in particular, but an address all the same.
        {"0.0.0.0", "0.0.0.0", false},
        {"255.255.255.255", "255.255.255.255", false},
        // Decimal as the settings take it, not octal as the system's readers would.
        {"192.168.001.010", "192.168.1.10", false},
        {"256.1.1.1", nullptr, false},
        {"1.2.3.1000", nullptr, false},
        {"1.2.3", nullptr, false},
        {"1.2.3.4.5", nullptr, false},
        {"1..3.4", nullptr, false},
        {"1.2.3.4.", nullptr, false},
        {"+1.2.3.4", nullptr, false},
        {" 127.0.0.1", nullptr, false},
        {"127.0.0.1 ", nullptr, false},
        {"１２７.0.0.1", nullptr, false},
        {"::1", nullptr, false},
        {"::ffff:127.0.0.1", nullptr, false},
        {"localhost", nullptr, false},
        {"", nullptr, false},
    };
    for (const AddressCase& c : cases) {
        const Ipv4Address address = Ipv4Address::fromText(QString::fromUtf8(c.text));
        EXPECT_EQ(address.isNull(), c.read == nullptr) << c.text;
        EXPECT_EQ(address.toString(), QString::fromUtf8(c.read)) << c.text;
        EXPECT_EQ(address.isLoopback(), c.loopback) << c.text;
    }
    EXPECT_EQ(Ipv4Address::fromText(QStringLiteral("10.20.30.40")).value(), 0x0A141E28u);
    EXPECT_EQ(Ipv4Address::fromText(QStringLiteral("127.0.0.1")), Ipv4Address::loopback());
    EXPECT_FALSE(Ipv4Address::fromText(QStringLiteral("0.0.0.0")) == Ipv4Address());
}

// The system's name service is asked for this machine's own name only: checks reach no other.
TEST(HostLookUps, TheSystemsNameServiceFindsThisMachine) {
    const HostAddresses found = lookUpHost(QStringLiteral("localhost"));
    EXPECT_TRUE(found.error.isEmpty()) << found.error.toStdString();
    ASSERT_FALSE(found.addresses.empty());
    for (const Ipv4Address& address : found.addresses) {
        EXPECT_TRUE(address.isLoopback()) << address.toString().toStdString();
    }
}
} // namespace
