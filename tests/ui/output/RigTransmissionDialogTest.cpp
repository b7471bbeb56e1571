#include "EnvVar.h"
#include "FakePrompts.h"
#include "RecordingPortIo.h"
#include "RigDocument.h"
#include "RigFixture.h"
#include "SettingsSandbox.h"
#include "UdpReceiver.h"
#include "frmRigTransmission.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A show of a front of 3 frames by sACN and a roof of 5 on a controller that is not plugged in,
// opened as the main window opens it.
class RigTransmissionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.project(QStringLiteral("front.prj"), 3, 3);
        fixture.project(QStringLiteral("roof.prj"), 3, 5);
        const QString path = fixture.rig(R"({"intervalMs": 50, "parts": [
            {"project": "front.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 4}},
            {"project": "roof.prj", "device": {"kind": "com", "com": 6}}]})");
        auto rig = std::make_unique<RigDocument>();
        QString error;
        ASSERT_TRUE(rig->open(path, &error)) << error.toStdString();
        std::optional<RigOutputs> outputs = rigOutputs(*rig, &error);
        ASSERT_TRUE(outputs) << error.toStdString();
        dialog = std::make_unique<frmRigTransmission>(std::move(rig), std::move(*outputs), prompts,
                                                      port);
    }
    QString cell(int row, int column) const { return dialog->gridParts->item(row, column)->text(); }

    SettingsSandbox sandbox;
    UdpReceiver node;
    EnvVar nodePort{"LUMIVOR_DMX_PORT", QString::number(node.port())};
    EnvVar loopbackOnly{"LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1")};
    EnvVar unplugged{"LUMIVOR_COM6", QStringLiteral("/nonexistent/ttyUSB6")};
    RigFixture fixture;
    FakePrompts prompts;
    RecordingPortIo port;
    std::unique_ptr<frmRigTransmission> dialog;
};
} // namespace

TEST_F(RigTransmissionDialog, ListsEveryPartWithItsDeviceAndHowItStandsAsTheShowPlays) {
    ASSERT_EQ(dialog->gridParts->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Часть 1 («front.prj»)"));
    EXPECT_EQ(cell(0, 1),
              QStringLiteral("Сеть: sACN (E1.31): вселенная 4, адреса 1–16, 127.0.0.1"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("COM контроллер, COM6"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Остановлена"));

    QSignalSpy ended(&dialog->liveRun(), &LiveRun::ended);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(dialog->Command1->text(), QStringLiteral("Стоп"));
    EXPECT_FALSE(dialog->Command2->isEnabled());
    ASSERT_TRUE(ended.wait(5000));
    // The roof is named and the front has played its show to its end, then gone dark.
    EXPECT_EQ(cell(1, 2), QStringLiteral("Нет связи, повтор каждые 5 с"));
    EXPECT_TRUE(dialog->StatusLine->text().startsWith(QStringLiteral("Часть 2 («roof.prj»): ")))
        << dialog->StatusLine->text().toStdString();
    EXPECT_EQ(dialog->gridParts->item(1, 2)->toolTip(), dialog->StatusLine->text());
    EXPECT_EQ(cell(0, 2), QStringLiteral("Погашена: её трек кончился"));
    EXPECT_EQ(dialog->Label9->text(), QStringLiteral("5 / 5"));
    EXPECT_EQ(dialog->Command1->text(), QStringLiteral("Старт"));
    EXPECT_TRUE(dialog->Command2->isEnabled());
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_FALSE(node.drain().empty());
}

TEST_F(RigTransmissionDialog, ANoDeviceOpeningIsToldAndLeavesItStopped) {
    QString error;
    fixture.rig(R"({"parts": [
        {"project": "roof.prj", "device": {"kind": "com", "com": 6}}]})",
                QStringLiteral("alone.rig"));
    auto rig = std::make_unique<RigDocument>();
    ASSERT_TRUE(rig->open(fixture.track.dir.path(QStringLiteral("alone.rig")), &error));
    std::optional<RigOutputs> outputs = rigOutputs(*rig, &error);
    ASSERT_TRUE(outputs);
    frmRigTransmission alone(std::move(rig), std::move(*outputs), prompts, port);
    QSignalSpy failed(&alone.liveRun(), &LiveRun::failed);
    QTest::mouseClick(alone.Command1, Qt::LeftButton);
    ASSERT_TRUE(failed.wait(5000));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(QStringLiteral("Часть 1 («roof.prj»): ")));
    EXPECT_EQ(alone.Command1->text(), QStringLiteral("Старт"));
    EXPECT_TRUE(alone.Combo2->isEnabled());
}

// The show's music is what plays; one that cannot be read is told under the list and the lamps
// play the show without it.
TEST_F(RigTransmissionDialog, TheShowsMusicIsToldAndTheLampsNeverWaitForIt) {
    fixture.rig(R"({"music": "gone.wav", "intervalMs": 50, "parts": [
        {"project": "front.prj", "device": {"kind": "sacn", "host": "127.0.0.1", "universe": 4}}]})",
                QStringLiteral("music.rig"));
    auto rig = std::make_unique<RigDocument>();
    QString error;
    ASSERT_TRUE(rig->open(fixture.track.dir.path(QStringLiteral("music.rig")), &error));
    std::optional<RigOutputs> outputs = rigOutputs(*rig, &error);
    ASSERT_TRUE(outputs) << error.toStdString();
    frmRigTransmission withMusic(std::move(rig), std::move(*outputs), prompts, port);
    EXPECT_EQ(withMusic.lblShow->text(),
              QStringLiteral("Показ: music.rig · кадр 50 мс · музыка: gone.wav"));
    QSignalSpy ended(&withMusic.liveRun(), &LiveRun::ended);
    QTest::mouseClick(withMusic.Command1, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.first().first().toString(), QString());
    EXPECT_TRUE(withMusic.StatusLine->text().contains(QStringLiteral("gone.wav")))
        << withMusic.StatusLine->text().toStdString();
    EXPECT_EQ(withMusic.Label9->text(), QStringLiteral("3 / 3"));
}
