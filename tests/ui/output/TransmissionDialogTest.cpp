#include "ArtNetPacket.h"
#include "DeviceOpening.h"
#include "E131Packet.h"
#include "EnvVar.h"
#include "Eventually.h"
#include "FakePrompts.h"
#include "LiveRun.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "OutputThread.h"
#include "ProgramSettings.h"
#include "Pty.h"
#include "RecordingPortIo.h"
#include "SettingsSandbox.h"
#include "SlowLookUp.h"
#include "SourceId.h"
#include "TrackFixture.h"
#include "TrackModel.h"
#include "TransmissionRules.h"
#include "UdpReceiver.h"
#include "frmPortSetup.h"
#include "frmTransmission.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
// The writes the parallel output makes both when it starts and when it stops. Tests compare whole
// sequences, so the order and the repeated addresses count. A run without frames therefore leaves
// this list twice, ten writes in all.
const Writes Reset378 = {{0x378, 0}, {0x37A, 2}, {0x378, 0}, {0x37A, 1}, {0x37A, 3}};

// The focus moves on, as when the user tabs out of a field.
void leaveField(QLineEdit* field) {
    // The event is sent straight to the field, so the result does not depend on the window being
    // active or on real keyboard focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &out);
}
} // namespace

// Rows are project types and columns are positions in the device list. Type 1 is turned down by
// device 0 alone, types 2 and 3 by devices 0 and 1. Other tests lean on this table when they
// choose a project type to force a refusal or to get past it.
TEST(TransmissionRules, DevicesAcceptTheirProjectTypes) {
    // The two network outputs carry 16 levels and play every project.
    const bool table[4][5] = {{true, true, true, true, true},
                              {false, true, true, true, true},
                              {false, false, true, true, true},
                              {false, false, true, true, true}};
    for (uint8_t type = 0; type < 4; ++type) {
        for (int device = 0; device < 5; ++device) {
            EXPECT_EQ(outputDevices()[device].accepts(type), table[type][device])
                << int(type) << " " << device;
        }
    }
}

// A field yields the number to use and, only when the text has to be replaced, the corrected text.
// The repeat count runs from 1 to 255 and time fields from 0 to the given maximum.
TEST(TransmissionRules, TypedFieldsAreKeptInRange) {
    struct Case {
        const char* text;
        int value;
        const char* corrected; // nullptr: the text stays
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 0.3 rounds to 0, falls below
    // the minimum and is corrected to 1. A number followed by words counts by its leading digits,
    // and its text is left alone, so "12 раз" stays as typed.
    for (const Case& c :
         {Case{"300", 255, "255"}, Case{"0", 1, "1"}, Case{"-4", 1, "1"}, Case{"раз", 1, "1"},
          Case{"", 1, "1"}, Case{"0.3", 1, "1"}, Case{"2.5", 2, nullptr}, Case{"3.5", 4, nullptr},
          Case{"12 раз", 12, nullptr}, Case{"255", 255, nullptr}}) {
        const FieldValue v = repeatCountField(QString::fromUtf8(c.text));
        EXPECT_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.correctedText.has_value(), c.corrected != nullptr) << c.text;
        if (c.corrected && v.correctedText) {
            EXPECT_EQ(*v.correctedText, QLatin1String(c.corrected));
        }
    }
    EXPECT_EQ(timeField(QStringLiteral("24"), 23).value, 23);
    EXPECT_EQ(timeField(QStringLiteral("24"), 23).correctedText, QStringLiteral("23"));
    EXPECT_EQ(timeField(QStringLiteral("-1"), 59).correctedText, QStringLiteral("0"));
    EXPECT_EQ(timeField(QStringLiteral("59"), 59).value, 59);
    EXPECT_FALSE(timeField(QStringLiteral("7"), 59).correctedText);
}

// The start is tested as a moment that has been passed, not as an equal second, because a late
// look at the clock may jump over that second.
TEST(TransmissionRules, TimedStartFiresOnceTheTimeIsReachedEvenBetweenSeconds) {
    const QDate day(2026, 3, 14);
    TimedStart start;
    // Armed at 10:00:00 for 10:00:05. 10 ms before the time it must still hold back, and at
    // 10:00:06.010 it must fire.
    start.arm(QDateTime(day, QTime(10, 0, 0)), QTime(10, 0, 5));
    EXPECT_FALSE(start.reached(QDateTime(day, QTime(10, 0, 4, 990))));
    // The look at the clock came late and skipped 10:00:05 itself.
    EXPECT_TRUE(start.reached(QDateTime(day, QTime(10, 0, 6, 10))));

    // 9:59:59 is already past at 10:00:00, so the start belongs to the next day. It must hold
    // through 23:59:59 today and 9:59:58 tomorrow, and fire at 9:59:59 tomorrow.
    start.arm(QDateTime(day, QTime(10, 0, 0)), QTime(9, 59, 59));
    EXPECT_FALSE(start.reached(QDateTime(day, QTime(23, 59, 59))));
    EXPECT_FALSE(start.reached(QDateTime(day.addDays(1), QTime(9, 59, 58))));
    EXPECT_TRUE(start.reached(QDateTime(day.addDays(1), QTime(9, 59, 59))));
}

class TransmissionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // A track of three frames in which frame f lights channel f alone at the full level 15.
        // Every frame differs, so a lost or swapped one shows in the output, and a complete run
        // ends with the counter at 3 of 3.
        t.addToTrack(
            t.effect(QStringLiteral("a.eff"), 3, [](int c, int f) { return c == f ? 15 : 0; }), 3);
    }
    // The dialog asks the lambda for the time, so a test moves the clock by assigning to now. The
    // lambda refers to the fixture, so the dialog must not outlive it; each test keeps it in a
    // local variable.
    std::unique_ptr<frmTransmission> open() {
        return std::make_unique<frmTransmission>(t.state, prompts, port, nullptr,
                                                 [this] { return now; });
    }
    TrackFixture t;
    FakePrompts prompts;
    RecordingPortIo port;
    // The start time fields are filled from this clock, so 21, 5 and 9 are what a freshly opened
    // dialog shows.
    QDateTime now{QDate(2026, 3, 14), QTime(21, 5, 9)};
};

TEST_F(TransmissionDialog, OpensWithDesignTextsAndDefaults) {
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Трансляция"));
    EXPECT_EQ(d->Combo1->currentText(), QStringLiteral("LPT 8 каналов"));
    // No list entry is selected at first. The caption is only text in the editable box, so the
    // index is -1 although a device name is shown.
    EXPECT_EQ(d->Combo1->currentIndex(), -1);
    EXPECT_EQ(d->Combo1->count(), 5);
    EXPECT_EQ(d->Combo1->itemText(3), QStringLiteral("Сеть: sACN (E1.31)"));
    EXPECT_EQ(d->Combo1->itemText(4), QStringLiteral("Сеть: Art-Net"));
    EXPECT_EQ(d->Combo2->currentText(), QStringLiteral("Несколько раз"));
    EXPECT_EQ(d->Combo3->currentText(), QStringLiteral("Немедленно"));
    EXPECT_EQ(d->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(d->Text2->text(), QStringLiteral("21"));
    EXPECT_EQ(d->Text3->text(), QStringLiteral("5"));
    EXPECT_EQ(d->Text4->text(), QStringLiteral("9"));
    EXPECT_TRUE(d->Text2->isHidden());
    EXPECT_EQ(d->Slider1->value(), 100);
    EXPECT_EQ(d->Label8->text(), QStringLiteral("100ms"));
    EXPECT_EQ(d->Label9->text(), QString());
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Пуск"));
    EXPECT_EQ(d->Picture2[15]->objectName(), QStringLiteral("Picture2_15"));
    EXPECT_EQ(d->Timer1->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(d->Timer1->isActive());
}

// Goes through the controls one after another on the same dialog, so each step starts from the
// state the previous one left.
TEST_F(TransmissionDialog, ControlsSetTheirChoices) {
    auto d = open();
    d->Combo1->setCurrentIndex(2);
    EXPECT_EQ(d->DeviceKind, 2);
    d->Combo2->setCurrentIndex(1);
    EXPECT_TRUE(d->LoopForever);
    EXPECT_FALSE(d->Text1->isEnabled());
    d->Combo2->setCurrentIndex(0);
    EXPECT_TRUE(d->Text1->isEnabled());
    // Typing into the box counts as a choice too: index 0 had just been chosen, and after the
    // extra letter LoopForever is true again.
    QTest::keyClicks(d->Combo2->lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(d->LoopForever);

    // The repeat count is corrected when the field is left, not on each change of the text, hence
    // leaveField() after setText().
    d->Text1->setText(QStringLiteral("300"));
    leaveField(d->Text1);
    EXPECT_EQ(d->Text1->text(), QStringLiteral("255"));
    EXPECT_EQ(d->RepeatCount, 255);
    d->Text1->setText(QStringLiteral("-4"));
    leaveField(d->Text1);
    EXPECT_EQ(d->Text1->text(), QStringLiteral("1"));
    EXPECT_EQ(d->RepeatCount, 1);

    // The clock is moved before the timed start is chosen, which shows that the choice refills the
    // fields from the current time. They read 7:30 and no longer the 21:05 of the opening.
    now = QDateTime(now.date(), QTime(7, 30, 0));
    d->Combo3->setCurrentIndex(1);
    EXPECT_FALSE(d->StartNow);
    EXPECT_FALSE(d->Text2->isHidden());
    EXPECT_FALSE(d->Label5->isHidden());
    EXPECT_EQ(d->Text2->text(), QStringLiteral("7"));
    EXPECT_EQ(d->StartMinute, 30);
    // Unlike the repeat count, the hour is corrected as soon as its text changes: 25 becomes 23
    // without the field being left.
    d->Text2->setText(QStringLiteral("25"));
    EXPECT_EQ(d->Text2->text(), QStringLiteral("23"));
    EXPECT_EQ(d->StartHour, 23);
    d->Combo3->setCurrentIndex(0);
    EXPECT_TRUE(d->StartNow);
    EXPECT_TRUE(d->Text2->isHidden());

    for (const auto& [value, label] : {std::pair{50, "50ms"}, std::pair{1000, "1000ms"}}) {
        d->Slider1->setValue(value);
        EXPECT_EQ(d->FrameInterval, value);
        EXPECT_EQ(d->Label8->text(), QLatin1String(label));
    }
    // The interval is not the raw slider position: 170 gives 150 ms.
    d->Slider1->setValue(170);
    EXPECT_EQ(d->FrameInterval, 150);
}

// The box opens at the first device that plays the project: the first start of any project works.
TEST_F(TransmissionDialog, OpensAtTheFirstDeviceThatFitsTheProject) {
    for (const auto& [type, caption] :
         {std::pair{0, "LPT 8 каналов"}, std::pair{1, "LPT 16 каналов"},
          std::pair{2, "COM контроллер"}, std::pair{3, "COM контроллер"}}) {
        t.state.ProjectType = static_cast<uint8_t>(type);
        auto d = open();
        EXPECT_EQ(d->Combo1->currentText(), QString::fromUtf8(caption)) << type;
        EXPECT_EQ(d->DeviceKind,
                  outputDeviceIndex(type < 2 ? (type ? u"lpt16" : u"lpt8") : u"com"));
    }
}

TEST_F(TransmissionDialog, RefusalsWriteNothing) {
    t.state.ProjectType = 1;
    auto d = open();
    d->Combo1->setCurrentIndex(0);
    d->Command1->click();
    t.state.TrackCount = 0;
    d->Combo1->setCurrentIndex(1);
    d->Command1->click();
    ASSERT_EQ(prompts.messages().size(), 2u);
    // The refusal names the devices that would play the project.
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral(
                  "Трансляция невозможна т.к. тип проекта не соответствует выбранному устройству. "
                  "Для этого проекта подходят: «LPT 16 каналов», «COM контроллер», «Сеть: sACN "
                  "(E1.31)» или «Сеть: Art-Net»."));
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Critical);
    EXPECT_EQ(prompts.messages()[1].text, QStringLiteral("Трек пуст и выводить нечего!"));
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Ошибка"));
    EXPECT_EQ(prompts.messages()[1].icon, Prompts::Icon::Information);
    EXPECT_TRUE(port.calls.empty());
    EXPECT_FALSE(d->Running);
}

TEST_F(TransmissionDialog, StartAndStopSetCaptionsControlsAndTheResets) {
    auto d = open();
    d->Slider1->setValue(1000); // no frame falls due while the test looks
    d->Command1->click();
    // The click returns before the device is ready. Without this wait the start writes might not
    // have been recorded yet when they are compared below.
    waitForTheDevice(*d);
    EXPECT_TRUE(d->Running);
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Стоп"));
    for (QWidget* w : {static_cast<QWidget*>(d->Combo1), static_cast<QWidget*>(d->Combo2),
                       static_cast<QWidget*>(d->Combo3), static_cast<QWidget*>(d->Command2),
                       static_cast<QWidget*>(d->Text1), static_cast<QWidget*>(d->Text4)}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    // With an interval of 1000 ms no frame has been written yet, so the list holds the start
    // sequence and nothing else.
    EXPECT_EQ(port.writes(), Reset378);
    d->Command1->click();
    EXPECT_FALSE(d->Running);
    // After a run the button reads differently from its first caption, "Пуск". Tests of a failed
    // opening use this to tell that no run took place.
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Старт"));
    EXPECT_TRUE(d->Command2->isEnabled());
    EXPECT_TRUE(d->Text1->isEnabled());
    // The stop sequence is compared right after the click without any wait, so stopping must have
    // finished its writes by the time the click returns.
    Writes both = Reset378;
    both.insert(both.end(), Reset378.begin(), Reset378.end());
    EXPECT_EQ(port.writes(), both);
}

// Calls showFrame() without a run, so painting is checked apart from timing and devices.
TEST_F(TransmissionDialog, FramesPaintTheBoxesAndTheCounter) {
    t.state.TrackFrames = 300;
    auto d = open();
    FrameValues v{};
    v[0] = 15;
    v[1] = 3;
    d->showFrame(v, 12);
    EXPECT_EQ(d->Label9->text(), QStringLiteral(" 12/ 300"));
    // A level is painted as a grey of 16 times its value: 15 gives 240, 3 gives 48 and 0 gives
    // black.
    EXPECT_EQ(d->Picture2[0]->palette().color(QPalette::Window), QColor(240, 240, 240));
    EXPECT_EQ(d->Picture2[1]->palette().color(QPalette::Window), QColor(48, 48, 48));
    EXPECT_EQ(d->Picture2[2]->palette().color(QPalette::Window), QColor(0, 0, 0));
}

TEST_F(TransmissionDialog, RunToTheEndReturnsToStopped) {
    auto d = open();
    d->Slider1->setValue(50);
    d->Command1->click();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Старт"));
    EXPECT_EQ(d->Label9->text(), QStringLiteral(" 3/ 3"));
    EXPECT_EQ(port.writes().size(), 5u + 3u + 5u);
    EXPECT_TRUE(prompts.messages().empty());
}

// The track's selection: «С выбранного эффекта» starts at the second effect (channel 8 in both
// its frames), and «Зациклить часть» plays that effect again and again until stopped.
TEST_F(TransmissionDialog, StartsAtTheSelectedEffectAndLoopsThePartChosen) {
    t.addToTrack(t.effect(QStringLiteral("b.eff"), 2, [](int c, int) { return c == 8 ? 15 : 0; }),
                 2);
    TrackModel track(t.state);
    track.click(1);
    auto d = open();
    d->setTrack(track);
    d->Slider1->setValue(50);
    d->chkFromSelected->setChecked(true);
    d->Command1->click();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    EXPECT_EQ(d->Label9->text(), QStringLiteral(" 5/ 5"));
    using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
    const Writes expected = {{0x378, 0}, {0x37a, 2},    {0x378, 0},    {0x37a, 1},
                             {0x37a, 3}, {0x378, 0x80}, {0x378, 0x80}, {0x378, 0},
                             {0x37a, 2}, {0x378, 0},    {0x37a, 1},    {0x37a, 3}};
    EXPECT_EQ(port.writes(), expected);

    port.calls.clear();
    d->chkFromSelected->setChecked(false);
    d->Combo2->setCurrentIndex(2);
    EXPECT_TRUE(d->LoopForever);
    std::vector<int> counter;
    QObject::connect(&d->liveRun(), &LiveRun::frameShown, d.get(),
                     [&](const FrameValues&, int shown) { counter.push_back(shown); });
    d->Command1->click();
    ASSERT_EVENTUALLY(counter.size() >= 6, 5000);
    EXPECT_TRUE(d->Running);
    EXPECT_EQ(std::vector<int>(counter.begin(), counter.begin() + 6),
              (std::vector<int>{4, 5, 4, 5, 4, 5}));
    d->Command1->click();
    const Writes sent = port.writes();
    ASSERT_GE(sent.size(), 5u + 6u + 5u);
    for (size_t i = 5; i < sent.size() - 5; ++i) {
        EXPECT_EQ(sent[i], std::make_pair(uint16_t(0x378), uint8_t(0x80))) << i;
    }
}

TEST_F(TransmissionDialog, TimedStartWaitsForTheInjectedClock) {
    auto d = open();
    d->Combo3->setCurrentIndex(1);
    d->Text4->setText(QStringLiteral("20")); // 21:05:20
    d->Command1->click();
    EXPECT_TRUE(d->Timer1->isActive());
    now = now.addSecs(10); // 21:05:19
    d->clockTick();
    EXPECT_TRUE(d->Timer1->isActive());
    now = now.addMSecs(1500); // 21:05:20.5: no tick fell on the second itself
    d->clockTick();
    EXPECT_FALSE(d->Timer1->isActive());
    ASSERT_EVENTUALLY(!d->Running, 5000);

    // Stopping while waiting returns to Stopped.
    d->Command1->click();
    EXPECT_TRUE(d->Timer1->isActive());
    d->Command1->click();
    EXPECT_FALSE(d->Timer1->isActive());
    EXPECT_FALSE(d->Running);
}

// Closing the window must stop the output as the button does. There is no wait for the device
// between click and close, yet both sequences have to be complete when close() returns.
TEST_F(TransmissionDialog, CloseBoxWhileRunningDarkensTheLamps) {
    auto d = open();
    d->Slider1->setValue(1000); // no frame falls due while the test looks
    d->show();
    d->Command1->click();
    d->close();
    EXPECT_FALSE(d->Running);
    EXPECT_EQ(port.writes().size(), 10u);
    const Writes w = port.writes();
    // Skips the five start writes, so what is left must be exactly the stop sequence.
    EXPECT_EQ(Writes(w.begin() + 5, w.end()), Reset378);
}

TEST_F(TransmissionDialog, CloseButtonAndEscDoNothingWhileRunning) {
    auto d = open();
    d->Slider1->setValue(1000); // no frame falls due while the test looks
    d->show();
    d->Command1->click();
    // A QDialog normally closes on Escape. Here the key must be ignored during a run, or the
    // window would vanish while the output goes on.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    d->Command1->click();
    // Command2 is disabled while running, so it is clicked only after the stop, when it has to
    // close the dialog.
    d->Command2->click();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(TransmissionDialog, SerialOpenFailureLeavesTheDialogStopped) {
    // The variable gives the path that stands for COM4. It points to a file that does not exist,
    // so the opening fails without any hardware.
    qputenv("LUMIVOR_COM4", t.dir.path(QStringLiteral("absent")).toLocal8Bit());
    t.state.ComPort = 4;
    auto d = open();
    d->Combo1->setCurrentIndex(2);
    d->Command1->click();
    waitForTheDevice(*d);
    // The variable must stay set until the opening has finished. It is removed before the ASSERT
    // below, which could leave the test early.
    qunsetenv("LUMIVOR_COM4");
    EXPECT_FALSE(d->Running);
    // The caption is still the first one, because a failed opening does not count as a run that
    // was stopped.
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Пуск"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(QStringLiteral("Ошибка  ")));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
}

TEST_F(TransmissionDialog, UnreadableEffectIsShownAndTheOutputStopped) {
    t.addToTrack(t.dir.path(QStringLiteral("gone.eff")), 2);
    auto d = open();
    d->Slider1->setValue(50);
    d->Command1->click();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.contains(QStringLiteral("gone.eff")));
    const Writes w = port.writes();
    EXPECT_EQ(Writes(w.end() - 5, w.end()), Reset378);
}

TEST_F(TransmissionDialog, SettingsButtonOpensThePortSettings) {
    auto d = open();
    QDialog* shown = nullptr;
    // The hook takes the place of the modal loop, which would block the test. It only notes the
    // dialog, and the test deletes it at the end.
    d->setShowModal([&](QDialog& dialog) { shown = &dialog; });
    d->cmd_Setup->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(qobject_cast<frmPortSetup*>(shown), nullptr);
    delete shown;
}

// Covers the three ways to finish an entry: Enter, leaving the field and pressing start. Each must
// correct both the text and RepeatCount, while unfinished text such as "-4" stays untouched.
TEST_F(TransmissionDialog, RepeatCountIsCheckedWhenTheEntryIsFinished) {
    enum class Finish { Enter, FocusOut, Start };
    struct Case {
        const char* typed;
        Finish finish;
        int passes;
        const char* shown;
    };
    for (const Case& c : {Case{"-4", Finish::Enter, 1, "1"}, Case{"abc", Finish::FocusOut, 1, "1"},
                          Case{"25", Finish::Start, 25, "25"}, Case{"-4", Finish::Start, 1, "1"}}) {
        auto d = open();
        d->Slider1->setValue(1000); // no frame falls due while the test looks
        // The field opens with "1" in it, so without clearing, the typed characters would be added
        // to that digit.
        d->Text1->clear();
        QTest::keyClicks(d->Text1, QString::fromUtf8(c.typed));
        // Nothing is corrected while the user is still typing.
        EXPECT_EQ(d->Text1->text(), QString::fromUtf8(c.typed));
        switch (c.finish) {
        case Finish::Enter:
            QTest::keyClick(d->Text1, Qt::Key_Enter);
            break;
        case Finish::FocusOut:
            leaveField(d->Text1);
            break;
        case Finish::Start:
            // click() does not move the focus, so the field gets no focus-out event. The start
            // itself has to take over and correct the typed count. The dialog is then destroyed at
            // the end of the pass while still running.
            d->Command1->click();
            EXPECT_TRUE(d->Running);
            break;
        }
        EXPECT_EQ(d->RepeatCount, c.passes) << c.typed;
        EXPECT_EQ(d->Text1->text(), QLatin1String(c.shown)) << c.typed;
    }
}

TEST_F(TransmissionDialog, NewStartShowsNothingOfTheLastRunAndLocksTheSettings) {
    auto d = open();
    d->Slider1->setValue(1000); // no frame falls due while the test looks
    // The colour of an unlit box is taken from the fresh dialog, so the test does not depend on a
    // fixed value.
    const QColor unlit = d->Picture2[0]->palette().color(QPalette::Window);
    FrameValues v{};
    v.fill(15);
    // Leaves every box at level 15 and the counter at 12, as a finished run might. The start has
    // to wipe all of it before its own first frame.
    d->showFrame(v, 12);
    d->Command1->click();
    EXPECT_TRUE(d->Running);
    EXPECT_EQ(d->Label9->text(), QString());
    EXPECT_EQ(d->FramesShown, 0);
    for (QLabel* box : d->Picture2) {
        EXPECT_EQ(box->palette().color(QPalette::Window), unlit) << box->objectName().toStdString();
    }
    EXPECT_FALSE(d->cmd_Setup->isEnabled());
    d->Command1->click();
    EXPECT_TRUE(d->cmd_Setup->isEnabled());
}

TEST_F(TransmissionDialog, StoppingTheControllerByTheCloseBoxDarkensItsLamps) {
    // A pseudo-terminal takes the place of the serial port: the dialog opens its slave path as
    // COM6 and the test reads from the other end.
    Pty pty;
    qputenv("LUMIVOR_COM6", pty.slavePath().toLocal8Bit());
    t.state.ComPort = 6;
    auto d = open();
    d->Combo1->setCurrentIndex(2);
    d->Slider1->setValue(1000); // no frame falls due while the test looks
    d->show();
    d->Command1->click();
    ASSERT_TRUE(d->Running);
    d->close();
    qunsetenv("LUMIVOR_COM6");
    EXPECT_FALSE(d->Running);
    // No frame is due, so the ten zero bytes stem from the start and the close. More bytes are
    // asked for than expected, so a surplus would show as well.
    EXPECT_EQ(pty.read(20, 500), QByteArray(10, '\0'));
}

// The network outputs, held to a node on this machine and taking their settings from the
// program's settings of the test.
class NetworkTransmission : public TransmissionDialog {
protected:
    // The settings are saved through openProgramSettings(), the same way the tests read them back.
    // ASSERT_TRUE here returns from this helper only; the test that called it goes on.
    void keep(const NetworkSettings& network) {
        ASSERT_TRUE(saveNetworkSettings(*openProgramSettings(), network));
    }
    SettingsSandbox sandbox;
    UdpReceiver node;
    // node must be declared before this member, since members are initialised in order of
    // declaration and the port number comes from node.
    EnvVar nodePort{"LUMIVOR_DMX_PORT", QString::number(node.port())};
    EnvVar loopbackOnly{"LUMIVOR_DMX_LOOPBACK_ONLY", QStringLiteral("1")};
};

TEST_F(NetworkTransmission, SacnRunSendsTheKeptSettingsAndEndsWithTheStopSteps) {
    keep({NetworkProtocol::Sacn, QStringLiteral("127.0.0.1"), 256, 5, 150, QStringLiteral("Зал")});
    t.state.ProjectType = 2;
    auto d = open();
    d->Combo1->setCurrentIndex(3);
    d->Slider1->setValue(50);
    d->Command1->click();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(d->Label9->text(), QStringLiteral(" 3/ 3"));

    const E131Source source{sourceCid(*openProgramSettings()), QStringLiteral("Зал"), 150};
    std::vector<QByteArray> expected;
    for (uint8_t f = 0; f < 3; ++f) {
        FrameValues v{};
        v[f] = 15;
        expected.push_back(
            e131DataPacket(source, 256, f, false, dmxSlots(v, 5, DmxLevels::Sixteen)));
    }
    expected.push_back(e131DataPacket(source, 256, 3, false, {}));
    for (uint8_t i = 4; i < 7; ++i) {
        expected.push_back(e131DataPacket(source, 256, i, true, {}));
    }
    const std::vector<QByteArray> arrived = node.drain();
    ASSERT_EQ(arrived.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(arrived[i].toHex(' '), expected[i].toHex(' ')) << "packet " << i;
    }
    EXPECT_TRUE(port.writes().empty());
}

TEST_F(NetworkTransmission, ArtNetWithoutANodeIsRefusedAndTheDialogStaysStopped) {
    keep({NetworkProtocol::ArtNet, QString(), 0, 1, 100, QStringLiteral("Lumivor")});
    auto d = open();
    d->Combo1->setCurrentIndex(4);
    d->Command1->click();
    // The missing address is reported by the opening of the device, so the message may come only
    // after the click has returned.
    waitForTheDevice(*d);
    EXPECT_FALSE(d->Running);
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Пуск"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.contains(QStringLiteral("укажите адрес узла")));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    // A refused start must not send anything, not even the packets that end a run.
    EXPECT_TRUE(node.drain().empty());
}

TEST_F(NetworkTransmission, ANodeWhoseNameTakesSecondsToLookUpLeavesTheDialogResponsive) {
    keep({NetworkProtocol::Sacn, QStringLiteral("slow.example"), 1, 1, 100,
          QStringLiteral("Lumivor")});
    t.state.ProjectType = 2;
    SlowLookUp nameServer;
    auto d = open();
    d->liveRun().setHostLookUp(nameServer.function());
    d->Combo1->setCurrentIndex(3);
    d->Slider1->setValue(50);
    d->Command1->click();
    // The click is back while the name server is still thinking.
    EXPECT_FALSE(nameServer.answered());
    EXPECT_TRUE(d->Running);
    EXPECT_EQ(d->StatusLine->text(), QStringLiteral("Соединение…"));
    EXPECT_EQ(d->Command1->text(), QStringLiteral("Стоп"));
    bool eventHandled = false;
    QTimer::singleShot(0, d.get(), [&] { eventHandled = true; });
    ASSERT_EVENTUALLY(eventHandled, 2000);
    EXPECT_FALSE(nameServer.answered());

    nameServer.release();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(d->Label9->text(), QStringLiteral(" 3/ 3"));
    EXPECT_EQ(node.drain().size(), 3u + 4u); // the frames, the dark frame and the farewells
}

TEST_F(TransmissionDialog, StatusLineTellsTheFiguresTheWaitAndTheFailureInTheirColours) {
    auto d = open();
    EXPECT_EQ(d->StatusLine->text(), QString());
    // The designed window, one line more and the channel test's row.
    EXPECT_EQ(d->height(), (3525 + 300 + 495) / 15);
    const auto colour = [&] { return d->StatusLine->palette().color(QPalette::WindowText); };

    OutputThread::Progress progress;
    progress.framesShown = 152;
    progress.timing.worstLatenessMs = 0.4;
    d->showStatusLine(TransmissionStatus::running(progress, 1248, 100));
    EXPECT_EQ(d->StatusLine->text(),
              QStringLiteral("Кадр 152/1248 · 0:15 из 2:04 · опоздания: 0 · худшее 0,4 мс"));
    EXPECT_EQ(colour(), QColor(0, 128, 0));
    const QFontMetrics metrics(d->StatusLine->font());
    EXPECT_LE(metrics.horizontalAdvance(d->StatusLine->text()), d->StatusLine->width());
    progress.timing.lateFrames = 3;
    d->showStatusLine(TransmissionStatus::running(progress, 1248, 100));
    const QColor amber = colour();
    EXPECT_NE(amber, QColor(0, 128, 0));
    EXPECT_GT(amber.red(), amber.blue());

    // A timed start counts down; the run that follows ends on its last figures.
    d->Combo3->setCurrentIndex(1);
    d->Text4->setText(QStringLiteral("20")); // 21:05:20
    d->Command1->click();
    waitForTheDevice(*d);
    EXPECT_EQ(d->StatusLine->text(), QStringLiteral("Ожидание пуска в 21:05:20, через 0:11"));
    now = now.addSecs(5);
    d->clockTick();
    EXPECT_EQ(d->StatusLine->text(), QStringLiteral("Ожидание пуска в 21:05:20, через 0:06"));
    now = now.addSecs(6);
    d->clockTick();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    EXPECT_TRUE(d->StatusLine->text().startsWith(QStringLiteral("Кадр 3/3 · ")))
        << d->StatusLine->text().toStdString();

    // A failure is red, with its text.
    t.addToTrack(t.dir.path(QStringLiteral("gone.eff")), 2);
    d->Combo3->setCurrentIndex(0);
    d->Slider1->setValue(50);
    d->Command1->click();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    EXPECT_TRUE(d->StatusLine->text().contains(QStringLiteral("gone.eff")));
    EXPECT_EQ(colour(), QColor(192, 0, 0));
}

// An error text may be longer than one line of the label. It must be wrapped and lie wholly inside
// both the label and the window.
TEST_F(TransmissionDialog, ALongErrorIsShownWholeOnTwoLines) {
    auto d = open();
    d->show();
    const QString error = QStringLiteral(
        "Не удалось прочитать файл эффекта /home/user/Шоу/Новогодний концерт/эффекты/"
        "гирлянда.eff: нет такого файла или каталога");
    d->showStatusLine(TransmissionStatus::failed(error));
    EXPECT_EQ(d->StatusLine->text(), error);
    EXPECT_TRUE(d->StatusLine->wordWrap());
    // Given the label's inner width and no height, the font metrics return the room the wrapped
    // text needs, which is then compared with the room there is.
    const QRect wrapped = d->StatusLine->fontMetrics().boundingRect(
        QRect(0, 0, d->StatusLine->contentsRect().width(), 0), Qt::TextWordWrap, error);
    EXPECT_GT(wrapped.height(), d->StatusLine->fontMetrics().height()); // it needs two lines
    EXPECT_LE(wrapped.width(), d->StatusLine->contentsRect().width());
    EXPECT_LE(wrapped.height(), d->StatusLine->contentsRect().height());
    EXPECT_LE(d->StatusLine->geometry().bottom(), d->height());
}

TEST_F(TransmissionDialog, ARefusedStartClearsWhatTheLastRunLeft) {
    t.addToTrack(t.dir.path(QStringLiteral("gone.eff")), 2);
    auto d = open();
    d->Slider1->setValue(50);
    d->Command1->click();
    ASSERT_EVENTUALLY(!d->Running, 5000);
    ASSERT_TRUE(d->StatusLine->text().contains(QStringLiteral("gone.eff")));
    ASSERT_FALSE(d->Label9->text().isEmpty());
    t.state.ProjectType = 1; // no longer for the 8-channel board
    d->Command1->click();
    EXPECT_FALSE(d->Running);
    EXPECT_EQ(d->StatusLine->text(), QString());
    EXPECT_EQ(d->Label9->text(), QString());
}

// The run has been opened but no frame is due, so the output's own progress may differ from the
// frame shown by hand. Both displays must go by the frame shown.
TEST_F(TransmissionDialog, TheStatusLineAndTheCounterTellTheSameFrame) {
    auto d = open();
    d->Slider1->setValue(1000); // no frame falls due while the test looks
    d->Command1->click();
    waitForTheDevice(*d);
    FrameValues v{};
    d->showFrame(v, 2);
    // The first pass looks after showFrame(), the second after showStatus() has renewed the line.
    // Both must say 2 of 3.
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(d->Label9->text(), QStringLiteral(" 2/ 3"));
        EXPECT_TRUE(d->StatusLine->text().startsWith(QStringLiteral("Кадр 2/3 ·")))
            << d->StatusLine->text().toStdString();
        d->showStatus(); // the status line's own renewal keeps to the frame shown
    }
    d->Command1->click();
}

// The kept settings name sACN while the device chosen is Art-Net. The choice in the dialog must
// win, and the priority field is hidden for it.
TEST_F(NetworkTransmission, ThePortSettingsShowTheNetworkOfTheDeviceChosen) {
    keep({NetworkProtocol::Sacn, QStringLiteral("127.0.0.1"), 1, 1, 100, QStringLiteral("Зал")});
    auto d = open();
    QDialog* shown = nullptr;
    d->setShowModal([&](QDialog& dialog) { shown = &dialog; });
    d->Combo1->setCurrentIndex(4);
    d->cmd_Setup->click();
    auto* setup = qobject_cast<frmPortSetup*>(shown);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->NetworkProtocolText->text().startsWith(QStringLiteral("Art-Net")));
    EXPECT_TRUE(setup->NetworkPriority->isHidden());
    delete shown;
}
