/*
 * Checks the defaults of the main module, the rules that depend on a device type, and several
 * small helpers for bytes, file names, project text and the picture folder. Most expectations are
 * literal values or tables, so a change in a stored format or a displayed text shows up as a
 * mismatch here. Only the folder test touches the disk, through a temporary directory.
 */
#include "MainModule.h"
#include "ProjectFile.h"
#include "TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(MainModule, StartsAsAnEmptyTypeZeroProject) {
    const MainModule m;
    EXPECT_EQ(m.ProjectType, 0);
    EXPECT_EQ(m.ManagerCount, 0);
    EXPECT_EQ(m.TrackCount, 0);
    EXPECT_EQ(m.TrackFrames, 0);
    EXPECT_EQ(m.TrackZoom, 5);
    EXPECT_EQ(m.LptBase, 0x378);
    EXPECT_EQ(m.ComPort, 1);
    EXPECT_FALSE(m.ProjectDirty);
    EXPECT_FALSE(m.AppClosing);
    EXPECT_FALSE(m.DragArmed);
    // With 257 slots the last valid index is 256, which the next line reads.
    EXPECT_EQ(m.ManagerPaths.size(), 257u);
    EXPECT_TRUE(m.TrackPaths[256].isEmpty());
}

struct InfoCase {
    uint8_t type;
    const char* text;
};

// Runs one check per device type. The expected text is compared whole, so its CR LF breaks and the
// absence of a trailing one count too.
class ProjectInfo : public ::testing::TestWithParam<InfoCase> {};

TEST_P(ProjectInfo, ShowsDeviceChannelsAndGradations) {
    EXPECT_EQ(projectInfoText(GetParam().type), QString::fromUtf8(GetParam().text));
}

// Type 7 expects the same text as type 3, which pins the fallback for a code outside the known
// ones. The lambda names each run after its code, as in "type7"; codes must therefore not repeat,
// since test names within a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Types, ProjectInfo,
    ::testing::Values(InfoCase{0,
                               "Устройство:LPT/ПЗУ/Контроллер\r\nКаналы:8\r\nГрадаций яркости:2"},
                      InfoCase{1, "Устройство:LPT/Контроллер\r\nКаналы:16\r\nГрадаций яркости:2"},
                      InfoCase{2, "Устройство:Контроллер\r\nКаналы:8\r\nГрадаций яркости:16"},
                      InfoCase{3, "Устройство:Контроллер\r\nКаналы:16\r\nГрадаций яркости:16"},
                      InfoCase{7, "Устройство:Контроллер\r\nКаналы:16\r\nГрадаций яркости:16"}),
    [](const auto& info) { return "type" + std::to_string(info.param.type); });

// Project type 1 takes an effect of type 0, yet project type 0 refuses an effect of type 1. Types
// 0 to 2 accept effects up to their own number, while type 3 also accepts 4 and 5.
TEST(DeviceTypes, ManagerAcceptanceIsAsymmetric) {
    // rows: project type; columns: effect type 0..5
    const bool expected[5][6] = {
        {true, false, false, false, false, false}, {true, true, false, false, false, false},
        {true, true, true, false, false, false},   {true, true, true, true, true, true},
        {true, true, true, true, true, true}, // code 9 behaves as 3
    };
    // Row p of the table belongs to the code at projects[p], not to code p: the last row is for 9.
    const uint8_t projects[5] = {0, 1, 2, 3, 9};
    for (int p = 0; p < 5; ++p) {
        for (int e = 0; e < 6; ++e) {
            EXPECT_EQ(deviceType(projects[p]).acceptsEffectType(e), expected[p][e])
                << "project " << int(projects[p]) << " effect " << e;
        }
    }
}

// Code 200 stands beside 2 and 3 to show that a code out of range still gets controller firmware.
TEST(DeviceTypes, FirmwareFollowsTheType) {
    EXPECT_TRUE(deviceType(0).simpleFirmware);
    EXPECT_FALSE(deviceType(1).simpleFirmware);
    for (uint8_t code : {2, 3, 200}) {
        EXPECT_TRUE(deviceType(code).controllerFirmware);
    }
}

// The second value goes into the high four bits: 3 and 12 give 0xC3. In the last case 0x1F is cut
// to 0xF before the shift, so 1 and 0x1F give 0xF1 with nothing spilling past the byte.
TEST(PackNibbles, PutsTheFirstValueLowAndMasksTheSecond) {
    EXPECT_EQ(PackNibbles(0, 0), 0x00);
    EXPECT_EQ(PackNibbles(15, 0), 0x0F);
    EXPECT_EQ(PackNibbles(0, 15), 0xF0);
    EXPECT_EQ(PackNibbles(3, 12), 0xC3);
    EXPECT_EQ(PackNibbles(1, 0x1F), 0xF1);
}

// Both slash kinds count as separators whatever the platform, and a text without either comes back
// unchanged.
TEST(FileNameOf, TakesTheTextAfterTheLastSeparator) {
    EXPECT_EQ(fileNameOf(QStringLiteral("/home/u/эффекты/бег, огни.eff")),
              QStringLiteral("бег, огни.eff"));
    EXPECT_EQ(fileNameOf(QStringLiteral("C:\\Effects\\run.eff")), QStringLiteral("run.eff"));
    EXPECT_EQ(fileNameOf(QStringLiteral("run.eff")), QStringLiteral("run.eff"));
}

// Each list is preceded by its count, and the track list keeps its repeats: three entries are
// written although only two files are named. An empty project still writes its type and both zero
// counts.
TEST(ProjectFile, WritesNumberLinesWithBlanksAndCrLf) {
    ProjectData p;
    p.type = 1;
    p.managerPaths = {QStringLiteral("/a/x.eff"), QStringLiteral("/a/y.eff")};
    p.trackPaths = {QStringLiteral("/a/x.eff"), QStringLiteral("/a/y.eff"),
                    QStringLiteral("/a/x.eff")};
    const QByteArray bytes = encodeProject(p);
    EXPECT_TRUE(bytes.startsWith(" 1 \r\n"));
    EXPECT_EQ(bytes,
              QByteArray(" 1 \r\n 2 \r\n/a/x.eff\r\n/a/y.eff\r\n 3 \r\n/a/x.eff\r\n/a/y.eff\r\n"
                         "/a/x.eff\r\n"));
    EXPECT_EQ(encodeProject(ProjectData{}), QByteArray(" 0 \r\n 0 \r\n 0 \r\n"));
}

TEST(AppFolder, PicturesBesideTheProgramWinOverTheInstalledFolder) {
    TempDir root;
    QDir().mkpath(root.path(QStringLiteral("bin")));
    QDir().mkpath(root.path(QStringLiteral("share/lumivor")));
    const QString bin = root.path(QStringLiteral("bin"));
    // Nothing anywhere: the program's own folder, where a missing picture is then reported.
    EXPECT_EQ(findAppFolder(bin), bin);
    // The bin folder holds no picture yet, so this one file is enough to switch the answer to the
    // shared folder.
    root.write(QStringLiteral("share/lumivor/play.bmp"), "BM");
    EXPECT_EQ(findAppFolder(bin), root.path(QStringLiteral("share/lumivor")));
    root.write(QStringLiteral("bin/play.bmp"), "BM");
    EXPECT_EQ(findAppFolder(bin), bin);
}
