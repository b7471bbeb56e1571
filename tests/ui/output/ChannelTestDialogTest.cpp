#include "ChannelTest.h"
#include "E131Packet.h"
#include "EnvVar.h"
#include "Eventually.h"
#include "FakePrompts.h"
#include "LiveRun.h"
#include "NetworkSettings.h"
#include "ProgramSettings.h"
#include "RecordingPortIo.h"
#include "SettingsSandbox.h"
#include "SourceId.h"
#include "TrackFixture.h"
#include "TransmissionRules.h"
#include "UdpReceiver.h"
#include "frmTransmission.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
const Writes Reset378 = {{0x378, 0}, {0x37A, 2}, {0x378, 0}, {0x37A, 1}, {0x37A, 3}};

FrameValues lit(std::initializer_list<int> channels) {
    FrameValues v{};
    for (int c : channels) {
        v[size_t(c - 1)] = 15;
    }
    return v;
}

// The transmission dialog over a project of `type` with an empty track (the test needs none),
// every frame its run sends written down.
class ChannelTestDialog : public ::testing::Test {
protected:
    std::unique_ptr<frmTransmission> open(uint8_t type, int device) {
        t.state.ProjectType = type;
        auto d = std::make_unique<frmTransmission>(t.state, prompts, port);
        d->Combo1->setCurrentIndex(device);
        d->Slider1->setValue(50);
        QObject::connect(&d->liveRun(), &LiveRun::frameShown,
                         [this](const FrameValues& v, int) { sent.push_back(v); });
        return d;
    }
    void startTest(frmTransmission& d) {
        d.cmdTest->click();
        ASSERT_NE(d.channelTest(), nullptr);
        ASSERT_EVENTUALLY(!sent.empty(), 5000);
    }
    // The run has sent `values` since the test last looked.
    bool sends(const FrameValues& values) {
        const size_t from = sent.size();
        for (int waited = 0; waited < 5000; waited += 10) {
            if (std::find(sent.begin() + long(from), sent.end(), values) != sent.end()) {
                return true;
            }
            QTest::qWait(10);
        }
        return false;
    }
    TrackFixture t;
    FakePrompts prompts;
    RecordingPortIo port;
    std::vector<FrameValues> sent;
};

} // namespace

TEST_F(ChannelTestDialog, BoxesKeysAllAndDarkLightTheEightLampsOfTheBoard) {
    auto d = open(0, 0);
    EXPECT_FALSE(d->cmdAll->isEnabled());
    startTest(*d);
    EXPECT_TRUE(d->cmdTest->isChecked());
    EXPECT_FALSE(d->Command1->isEnabled());
    EXPECT_FALSE(d->Combo1->isEnabled());
    // A project of eight channels offers eight boxes.
    EXPECT_FALSE(d->Picture2[7]->isHidden());
    EXPECT_TRUE(d->Picture2[8]->isHidden());
    EXPECT_EQ(sent.back(), lit({}));

    QTest::keyClick(d->cmdTest, Qt::Key_Right);
    EXPECT_TRUE(sends(lit({1})));
    // The arrows step the lamp wherever the focus is; the speed stays.
    QTest::keyClick(d->Slider1, Qt::Key_Right);
    EXPECT_TRUE(sends(lit({2})));
    EXPECT_EQ(d->Slider1->value(), 50);
    QTest::keyClick(d->cmdTest, Qt::Key_Left);
    QTest::keyClick(d->cmdTest, Qt::Key_Left);
    EXPECT_TRUE(sends(lit({8})));
    EXPECT_EQ(d->Picture2[7]->palette().color(QPalette::Window), QColor(240, 240, 240));

    QTest::mouseClick(d->Picture2[2], Qt::LeftButton);
    EXPECT_TRUE(sends(lit({3})));
    EXPECT_EQ(d->Picture2[7]->palette().color(QPalette::Window), QColor(0, 0, 0));
    QTest::mouseClick(d->Picture2[2], Qt::LeftButton);
    EXPECT_TRUE(sends(lit({})));
    EXPECT_EQ(d->StatusLine->text(), QStringLiteral("Проверка каналов: все каналы погашены"));
    d->cmdAll->click();
    EXPECT_TRUE(sends(lit({1, 2, 3, 4, 5, 6, 7, 8})));
    d->cmdDark->click();
    EXPECT_TRUE(sends(lit({})));

    d->cmdTest->click();
    EXPECT_EQ(d->channelTest(), nullptr);
    EXPECT_TRUE(d->Command1->isEnabled());
    EXPECT_FALSE(d->Picture2[8]->isHidden());
    // The board: reset, the frames on the data register alone, and the reset at the end.
    const Writes writes = port.writes();
    ASSERT_GT(writes.size(), 10u);
    EXPECT_TRUE(std::equal(Reset378.begin(), Reset378.end(), writes.begin()));
    EXPECT_TRUE(std::equal(Reset378.rbegin(), Reset378.rend(), writes.rbegin()));
    for (const uint8_t byte : {0x01, 0x02, 0x80, 0x04, 0xFF}) {
        EXPECT_NE(
            std::find(writes.begin(), writes.end(), std::pair<uint16_t, uint8_t>{0x378, byte}),
            writes.end())
            << int(byte);
    }
    EXPECT_TRUE(std::all_of(writes.begin() + 5, writes.end() - 5,
                            [](const auto& w) { return w.first == 0x378; }));
}

TEST_F(ChannelTestDialog, TheLampsGoDarkWhenTheDialogCloses) {
    const struct {
        const char* how;
        std::function<void(frmTransmission&)> close;
    } closings[] = {
        {"«Закрыть»", [](frmTransmission& d) { d.Command2->click(); }},
        {"the close box", [](frmTransmission& d) { d.close(); }},
        {"Esc", [](frmTransmission& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& c : closings) {
        port.calls.clear();
        sent.clear();
        auto d = open(1, 1);
        d->show();
        startTest(*d);
        QTest::mouseClick(d->Picture2[9], Qt::LeftButton);
        EXPECT_TRUE(sends(lit({10}))) << c.how;
        c.close(*d);
        EXPECT_EQ(d->channelTest(), nullptr) << c.how;
        EXPECT_FALSE(d->isVisible()) << c.how;
        const Writes writes = port.writes();
        EXPECT_TRUE(std::equal(Reset378.rbegin(), Reset378.rend(), writes.rbegin())) << c.how;
    }
}

TEST_F(ChannelTestDialog, NoTestWhileTheShowPlaysOrOnABoardThatDoesNotFit) {
    auto d = open(1, 0);
    d->cmdTest->click();
    EXPECT_EQ(d->channelTest(), nullptr);
    EXPECT_FALSE(d->cmdTest->isChecked());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QString::fromUtf8(DeviceMismatchText));
    EXPECT_TRUE(port.writes().empty());

    t.addToTrack(t.effect(QStringLiteral("a.eff"), 3), 3);
    d->Combo1->setCurrentIndex(1);
    d->Command1->click();
    EXPECT_TRUE(d->Running);
    EXPECT_FALSE(d->cmdTest->isEnabled());
    d->Command1->click();
    EXPECT_TRUE(d->cmdTest->isEnabled());
}

// What a DMX node on this machine receives of the test: one slot lit, then none.
TEST_F(ChannelTestDialog, ADmxNodeSeesOneSlotLitThenNone) {
    SettingsSandbox sandbox;
    UdpReceiver node;
    EnvVar nodePort{"LUMIVOR_DMX_PORT", QString::number(node.port())};
    EnvVar loopbackOnly{"LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1")};
    ASSERT_TRUE(saveNetworkSettings(
        *openProgramSettings(),
        {NetworkProtocol::Sacn, QStringLiteral("127.0.0.1"), 7, 1, 100, QStringLiteral("Зал")}));
    auto d = open(3, 3);
    startTest(*d);
    QTest::mouseClick(d->Picture2[4], Qt::LeftButton);
    EXPECT_TRUE(sends(lit({5})));
    EXPECT_TRUE(sends(lit({5})));
    QTest::mouseClick(d->Picture2[4], Qt::LeftButton);
    EXPECT_TRUE(sends(lit({})));
    d->cmdTest->click();

    const E131Source source{sourceCid(*openProgramSettings()), QStringLiteral("Зал"), 100};
    const std::vector<QByteArray> arrived = node.drain();
    QString seen;
    for (size_t i = 0; i < arrived.size(); ++i) {
        const uint8_t sequence = static_cast<uint8_t>(i);
        const QByteArray dark = e131DataPacket(source, 7, sequence, false, {});
        if (arrived[i] == dark) {
            seen += u'0';
        } else if (arrived[i] == e131DataPacket(source, 7, sequence, false,
                                                dmxSlots(lit({5}), 1, DmxLevels::Sixteen))) {
            seen += u'5';
        } else if (arrived[i] == e131DataPacket(source, 7, sequence, true, {})) {
            seen += u'T';
        } else {
            seen += u'?';
        }
    }
    // Dark until the click, slot 5 lit, dark again, the stop step's dark frame and the farewells.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0*5{2,}0{2,}TTT$")).match(seen).hasMatch())
        << seen.toStdString();
}
