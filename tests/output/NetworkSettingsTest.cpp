/*
 * Checks which network settings are accepted and how they and the source id survive in an INI
 * file. The table applies one change at a time to default settings and asks networkSettingsError()
 * for a verdict. The stored tests write through one QSettings object or by hand and read back
 * through another, each in a temporary folder. The last test makes sure that test runs keep to
 * Qt's test locations or a sandbox.
 */
#include "NetworkSettings.h"
#include "ProgramSettings.h"
#include "SettingsSandbox.h"
#include "SourceId.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The change is made to default settings, which the first row proves usable, so a refusal can only
// come from the change.
struct CheckCase {
    const char* name;
    std::function<void(NetworkSettings&)> change;
    bool usable;
};

class NetworkSettingsChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(NetworkSettingsChecks, AcceptOnlyWellFormedSettings) {
    NetworkSettings s;
    GetParam().change(s);
    const std::optional<QString> error = networkSettingsError(s);
    // An error text means refusal; it is printed when the verdict is not the expected one.
    EXPECT_EQ(!error.has_value(), GetParam().usable) << error.value_or(QString()).toStdString();
}

// Reads UTF-8 so that the Cyrillic row arrives as real letters.
void host(NetworkSettings& s, const char* h) {
    s.host = QString::fromUtf8(h);
}

// Most rows stand on both sides of a limit. A show takes 16 slots, so 497 is the last start
// address (497 + 15 = 512). The name is measured in UTF-8 bytes: 63 Latin letters fit, while 32
// Cyrillic ones take 64. Hosts made of digits and dots must be full IPv4 addresses and do not pass
// as names.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkSettingsChecks,
    ::testing::Values(
        CheckCase{"Defaults", [](NetworkSettings&) {}, true},
        CheckCase{"SacnUniverse0", [](NetworkSettings& s) { s.universe = 0; }, false},
        CheckCase{"SacnUniverse63999", [](NetworkSettings& s) { s.universe = 63999; }, true},
        CheckCase{"SacnUniverse64000", [](NetworkSettings& s) { s.universe = 64000; }, false},
        CheckCase{"ArtNetUniverse0",
                  [](NetworkSettings& s) {
                      s.protocol = NetworkProtocol::ArtNet;
                      // The same 0 is refused for sACN above, so the range must depend on the
                      // protocol.
                      s.universe = 0;
                  },
                  true},
        CheckCase{"ArtNetUniverse32767",
                  [](NetworkSettings& s) {
                      s.protocol = NetworkProtocol::ArtNet;
                      s.universe = 32767;
                  },
                  true},
        CheckCase{"ArtNetUniverse32768",
                  [](NetworkSettings& s) {
                      s.protocol = NetworkProtocol::ArtNet;
                      s.universe = 32768;
                  },
                  false},
        CheckCase{"Address0", [](NetworkSettings& s) { s.startAddress = 0; }, false},
        CheckCase{"Address497", [](NetworkSettings& s) { s.startAddress = 497; }, true},
        CheckCase{"Address498", [](NetworkSettings& s) { s.startAddress = 498; }, false},
        CheckCase{"Priority0", [](NetworkSettings& s) { s.priority = 0; }, true},
        CheckCase{"Priority200", [](NetworkSettings& s) { s.priority = 200; }, true},
        CheckCase{"Priority201", [](NetworkSettings& s) { s.priority = 201; }, false},
        CheckCase{"PriorityNegative", [](NetworkSettings& s) { s.priority = -1; }, false},
        CheckCase{"HostIpv4", [](NetworkSettings& s) { host(s, "192.168.1.50"); }, true},
        CheckCase{"HostName", [](NetworkSettings& s) { host(s, "node-1.stage.local"); }, true},
        CheckCase{"HostNameWithFinalDot", [](NetworkSettings& s) { host(s, "node1."); }, true},
        CheckCase{"HostOctetAbove255", [](NetworkSettings& s) { host(s, "192.168.1.256"); }, false},
        CheckCase{"HostThreeOctets", [](NetworkSettings& s) { host(s, "10.0.1"); }, false},
        CheckCase{"HostLeadingHyphen", [](NetworkSettings& s) { host(s, "-node"); }, false},
        CheckCase{"HostUnderscore", [](NetworkSettings& s) { host(s, "node_1"); }, false},
        CheckCase{"HostEmptyLabel", [](NetworkSettings& s) { host(s, "a..b"); }, false},
        CheckCase{"HostWithPort", [](NetworkSettings& s) { host(s, "10.0.0.1:6454"); }, false},
        CheckCase{"HostCyrillic", [](NetworkSettings& s) { host(s, "пульт"); }, false},
        CheckCase{"NameEmpty", [](NetworkSettings& s) { s.sourceName = QStringLiteral(" "); },
                  false},
        CheckCase{"NameOf63Bytes", [](NetworkSettings& s) { s.sourceName = QString(63, u'x'); },
                  true},
        CheckCase{"NameOver63Bytes",
                  [](NetworkSettings& s) { s.sourceName = QString(32, QChar(0x0416)); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkSettingsCheck, MessageNamesTheRangeOfTheProtocol) {
    NetworkSettings s;
    s.protocol = NetworkProtocol::ArtNet;
    // Allowed for sACN, which goes up to 63999, but past the end of Art-Net. The whole sentence is
    // compared, so a change of wording has to be made here too.
    s.universe = 40000;
    EXPECT_EQ(networkSettingsError(s),
              QStringLiteral("Номер вселенной для Art-Net должен быть от 0 до 32767."));
}

class StoredNetworkSettings : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, which therefore has to be declared first. The file does not exist until a
    // test writes it.
    QString file = dir.path(QStringLiteral("Lumivor.conf"));
};

TEST_F(StoredNetworkSettings, EmptyFileGivesTheDefaults) {
    QSettings settings(file, QSettings::IniFormat);
    const NetworkSettings s = loadNetworkSettings(settings);
    EXPECT_EQ(s, NetworkSettings{});
    // The comparison above would still hold if a default were changed; these lines pin the values
    // themselves.
    EXPECT_EQ(s.protocol, NetworkProtocol::Sacn);
    EXPECT_TRUE(s.host.isEmpty());
    EXPECT_EQ(s.universe, 1);
    EXPECT_EQ(s.startAddress, 1);
    EXPECT_EQ(s.priority, 100);
    EXPECT_EQ(s.sourceName, QStringLiteral("Lumivor"));
}

TEST_F(StoredNetworkSettings, SavedSettingsComeBackInTheNextRun) {
    // Universe 0 is valid only for Art-Net, so it comes back only if the protocol is restored and
    // used for the check. The Cyrillic name tests the encoding in the file.
    NetworkSettings saved{NetworkProtocol::ArtNet,  QStringLiteral("10.0.0.7"), 0, 497, 150,
                          QStringLiteral("Сцена 2")};
    {
        // Destroyed at the end of the block, which writes pending changes to the file before the
        // next object opens it.
        QSettings settings(file, QSettings::IniFormat);
        ASSERT_TRUE(saveNetworkSettings(settings, saved));
    }
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(loadNetworkSettings(settings), saved);
}

TEST_F(StoredNetworkSettings, ValuesSpoiledByHandTakeTheirDefaultsAndTheOthersStay) {
    // The host has a space, universe 0 is out of range for sACN and the priority is no number.
    // Each falls back on its own; address 12 and the name are kept.
    dir.write(QStringLiteral("Lumivor.conf"),
              "[network]\nprotocol=sacn\nhost=bad host\nuniverse=0\nstartAddress=12\n"
              "priority=lots\nsourceName=Bar\n");
    QSettings settings(file, QSettings::IniFormat);
    const NetworkSettings s = loadNetworkSettings(settings);
    EXPECT_TRUE(s.host.isEmpty());
    EXPECT_EQ(s.universe, 1);
    EXPECT_EQ(s.startAddress, 12);
    EXPECT_EQ(s.priority, 100);
    EXPECT_EQ(s.sourceName, QStringLiteral("Bar"));
}

TEST_F(StoredNetworkSettings, UnwritableFileIsReported) {
    // A plain file stands where the path needs a folder, so the write fails whatever rights the
    // user has.
    const QString blocker = dir.write(QStringLiteral("file"), "x");
    QSettings settings(blocker + QStringLiteral("/Lumivor.conf"), QSettings::IniFormat);
    EXPECT_FALSE(saveNetworkSettings(settings, NetworkSettings{}));
}

TEST_F(StoredNetworkSettings, SourceIdIsMadeOnceAndKept) {
    QByteArray first;
    {
        // The block closes this object, so the second one below must find the id in the stored
        // settings.
        QSettings settings(file, QSettings::IniFormat);
        first = sourceCid(settings);
    }
    ASSERT_EQ(first.size(), 16);
    EXPECT_NE(first, QByteArray(16, '\0'));
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(sourceCid(settings), first);
}

TEST_F(StoredNetworkSettings, DamagedSourceIdIsMadeAnew) {
    // Neither valid hex throughout nor 16 bytes long, so it cannot serve as an id.
    dir.write(QStringLiteral("Lumivor.conf"), "[network]\ncid=0102zz\n");
    QSettings settings(file, QSettings::IniFormat);
    const QByteArray made = sourceCid(settings);
    ASSERT_EQ(made.size(), 16);
    // The second call must give the same id, which shows that the new one replaced the damaged
    // entry and is not made afresh on each call.
    EXPECT_EQ(sourceCid(settings), made);
}

TEST(ProgramSettings, TestsNeverReachTheUsersOwnSettings) {
    // The test runner keeps Qt's test locations on; a sandbox moves them into a folder of its own.
    EXPECT_TRUE(programSettingsPath().contains(u"/.qttest/"))
        << programSettingsPath().toStdString();
    // The path is asked for again once the sandbox exists, so it must be worked out on each call;
    // a path remembered from the first would fail here.
    SettingsSandbox sandbox;
    EXPECT_TRUE(programSettingsPath().startsWith(sandbox.home()))
        << programSettingsPath().toStdString();
}
} // namespace
