// Output devices that go away during a run or are not there when it starts: the user is told,
// the run ends with its stop steps, and the dialog starts again on a device that works.
#include "DeviceOpening.h"
#include "Eventually.h"
#include "FakePrompts.h"
#include "PpdevPortIo.h"
#include "Pty.h"
#include "RecordingPortIo.h"
#include "TrackFixture.h"
#include "frmTransmission.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int ComPort = 5;
constexpr char ComVariable[] = "LUMIVOR_COM5";

// How many of this process's open files are `device`.
int handlesOn(const QString& device) {
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        n += fd.symLinkTarget() == device;
    }
    return n;
}

class VanishingDevice : public ::testing::Test {
protected:
    VanishingDevice() {
        // Long enough that the run is still going whenever the test pulls the device away.
        t.addToTrack(
            t.effect(QStringLiteral("a.eff"), 2000, [](int c, int f) { return (c + f) % 16; }),
            2000);
        t.state.ComPort = ComPort;
    }
    ~VanishingDevice() override { qunsetenv(ComVariable); }

    std::unique_ptr<frmTransmission> dialog(PortIo& port, int device) {
        auto d = std::make_unique<frmTransmission>(t.state, prompts, port);
        d->Combo1->setCurrentIndex(device);
        d->Slider1->setValue(50);
        return d;
    }
    // Starts a serial run on `pty` and waits for its first frame on the line.
    void startOn(frmTransmission& d, Pty& pty) {
        qputenv(ComVariable, pty.slavePath().toLocal8Bit());
        d.Command1->click();
        ASSERT_TRUE(d.Running);
        EXPECT_EQ(pty.read(10).left(2), QByteArray(2, '\0'));
    }

    TrackFixture t;
    FakePrompts prompts;
    RecordingPortIo port;
};

} // namespace

TEST_F(VanishingDevice, SerialLineHungUpMidRunStopsWithAMessageAndStartsAgainOnANewLine) {
    auto d = dialog(port, 2);
    auto first = std::make_unique<Pty>();
    startOn(*d, *first);
    const QString gone = first->slavePath();
    first.reset(); // both sides closed, as when the adapter is pulled out

    ASSERT_EVENTUALLY(!d->Running, 5000);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(
        prompts.messages()[0].text.contains(QStringLiteral("Связь со световым контроллером")))
        << prompts.messages()[0].text.toStdString();
    // The stop steps ran: the line is closed and the controls are back.
    EXPECT_EQ(handlesOn(gone), 0);
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Старт"));
    EXPECT_TRUE(d->Combo1->isEnabled());
    EXPECT_TRUE(d->Command2->isEnabled());

    Pty second;
    startOn(*d, second);
    d->Command1->click();
    EXPECT_FALSE(d->Running);
    EXPECT_EQ(handlesOn(second.slavePath()), 1); // only the test's own end is left open
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(port.writes().empty());
}

TEST_F(VanishingDevice, ParallelPortMissingOrRefusingIsReportedAndNothingRuns) {
    TempDir dir;
    const QString plain = dir.write(QStringLiteral("plain"), "");
    for (const QString& device : {dir.path(QStringLiteral("parport7")), plain}) {
        PpdevPortIo ppdev(device);
        FakePrompts told;
        auto d = std::make_unique<frmTransmission>(t.state, told, ppdev);
        d->Combo1->setCurrentIndex(0);
        d->Command1->click();
        waitForTheDevice(*d);
        EXPECT_FALSE(d->Running) << device.toStdString();
        EXPECT_EQ(d->Command1->text(), QStringLiteral("Пуск"));
        ASSERT_EQ(told.messages().size(), 1u) << device.toStdString();
        EXPECT_EQ(told.messages()[0].title, QStringLiteral("Ошибка"));
        EXPECT_TRUE(
            told.messages()[0].text.startsWith(QStringLiteral("Параллельный порт 378 недоступен")))
            << told.messages()[0].text.toStdString();
    }
    EXPECT_TRUE(TempDir::read(plain).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("parport7"))));

    // A port that refuses the start's writes for any other reason is met the same way, at
    // either base address.
    port.writeResult = false;
    t.state.LptBase = 0x278;
    auto d = dialog(port, 1);
    d->Command1->click();
    waitForTheDevice(*d);
    EXPECT_FALSE(d->Running);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(QStringLiteral("Параллельный порт 278")));
}
