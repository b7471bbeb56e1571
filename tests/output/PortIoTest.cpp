/*
 * Exercises two port backends with no parallel port at hand: the tracing one by reading back the
 * text it appends, the ppdev one by the device path it picks and by how it fails. A backend whose
 * start failed must also refuse the writes that follow, so the failure tests go on writing after
 * it.
 */
#include "PpdevPortIo.h"
#include "TempDir.h"
#include "TracePortIo.h"

#include <gtest/gtest.h>

TEST(TracePort, AppendsOneLinePerWriteInHex) {
    TempDir dir;
    const QString file = dir.path(QStringLiteral("trace.txt"));
    TracePortIo port(file);
    ASSERT_TRUE(port.InitializeWinIo());
    EXPECT_TRUE(port.SetPortVal(0x378, 0xFF, 1));
    EXPECT_TRUE(port.SetPortVal(0x37A, 0x0B, 1));
    EXPECT_TRUE(port.SetPortVal(0x278, 0, 1));
    EXPECT_EQ(TempDir::read(file), QByteArray("0378 ff\n037a 0b\n0278 00\n"));
}

TEST(TracePort, RefusesAddressesThatAreNoRegister) {
    TempDir dir;
    TracePortIo port(dir.path(QStringLiteral("trace.txt")));
    EXPECT_FALSE(port.SetPortVal(0x379, 1, 1));
    EXPECT_FALSE(port.SetPortVal(0x3F8, 1, 1));
    EXPECT_TRUE(TempDir::read(dir.path(QStringLiteral("trace.txt"))).isEmpty());
}

TEST(TracePort, UnwritableTraceFileIsNotReady) {
    TempDir dir;
    // A regular file cannot serve as a directory, so opening a path below it fails even for root,
    // where taking away permissions would not.
    const QString blocker = dir.write(QStringLiteral("file"), "x");
    TracePortIo port(blocker + QStringLiteral("/trace.txt"));
    EXPECT_FALSE(port.InitializeWinIo());
    EXPECT_FALSE(port.SetPortVal(0x378, 1, 1));
}

TEST(PpdevPort, MapsBaseAddressesToDevices) {
    PpdevPortIo plain;
    EXPECT_EQ(plain.deviceFor(0x378), QStringLiteral("/dev/parport0"));
    EXPECT_EQ(plain.deviceFor(0x278), QStringLiteral("/dev/parport1"));
    EXPECT_TRUE(plain.deviceFor(0x3BC).isEmpty());
    // A device given by name takes the place of the mapping, so both bases lead to it.
    PpdevPortIo named(QStringLiteral("/dev/parport3"));
    EXPECT_EQ(named.deviceFor(0x378), QStringLiteral("/dev/parport3"));
    EXPECT_EQ(named.deviceFor(0x278), QStringLiteral("/dev/parport3"));
}

TEST(PpdevPort, MissingOrWrongDeviceIsReportedNotReady) {
    TempDir dir;
    // A device that is not there, and a file that is no parallel port (the claim fails).
    for (const QString& device :
         {dir.path(QStringLiteral("parport9")), dir.write(QStringLiteral("plain"), "")}) {
        PpdevPortIo port(device);
        EXPECT_FALSE(port.InitializeWinIo()) << device.toStdString();
        EXPECT_FALSE(port.SetPortVal(0x378, 0xFF, 1));
        EXPECT_FALSE(port.SetPortVal(0x37A, 0x00, 1));
        EXPECT_TRUE(port.ShutdownWinIo());
    }
    // The refused writes must not have landed as bytes in the plain file.
    EXPECT_TRUE(TempDir::read(dir.path(QStringLiteral("plain"))).isEmpty());
}
