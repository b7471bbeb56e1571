/*
 * Exercises the port setup dialog, which edits the LPT base, the COM port and the stored network
 * settings together and also installs or removes the port driver. Values come from the shared
 * state and the settings store when the dialog is built, and go back when OK is accepted. A wrong
 * network entry stops the whole OK, so the port choices stay unapplied too. Driver calls go to a
 * recording port whose results the tests set, and messages and answers go through scripted
 * prompts.
 */
#include "FakePrompts.h"
#include "MainModule.h"
#include "NetworkSettings.h"
#include "ProgramSettings.h"
#include "RecordingPortIo.h"
#include "SettingsSandbox.h"
#include "frmPortSetup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

class PortSetup : public ::testing::Test {
protected:
    // Some tests save network settings while others expect defaults, so each test needs a store of
    // its own. Being the first member, it is built before the state and destroyed after it.
    SettingsSandbox sandbox;
    MainModule state;
    FakePrompts prompts;
    RecordingPortIo port;
};

// The LPT option follows the state, but the COM list does not: with ComPort at 5 it still opens on
// COM 1.
TEST_F(PortSetup, OpensWithTheBaseAddressAndDesignPortAndDriverState) {
    state.LptBase = 0x278;
    state.ComPort = 5;
    state.PortDriverReady = true;
    frmPortSetup dialog(state, prompts, port);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Настройки"));
    EXPECT_TRUE(dialog.Option1[1]->isChecked());
    EXPECT_EQ(dialog.ChosenLptBase, 0x278);
    EXPECT_EQ(dialog.Combo1->count(), 10);
    EXPECT_EQ(dialog.Combo1->itemText(9), QStringLiteral("COM 10"));
    EXPECT_EQ(dialog.Combo1->currentText(), QStringLiteral("COM 1"));
    EXPECT_EQ(dialog.ChosenComPort, 1);
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("загружен"));

    state.PortDriverReady = false;
    // This base has no option of its own here: the dialog opens on the one for 0x278, and
    // ChosenLptBase becomes 0x278 as well.
    state.LptBase = 0x3BC;
    frmPortSetup other(state, prompts, port);
    EXPECT_EQ(other.Label2->text(), QStringLiteral("не загружен"));
    EXPECT_TRUE(other.Option1[1]->isChecked());
    EXPECT_EQ(other.ChosenLptBase, 0x278);
}

// OK stores what the dialog holds, even if untouched: ComPort goes from 5 to 1 in the first case
// because the list opens on COM 1. A list index is one less than its port number, so index 9
// stores 10.
TEST_F(PortSetup, OkAppliesTheChoicesAndCancelKeepsTheSettings) {
    struct Case {
        bool ok;
        int comboIndex; // -1: untouched
        int option;     // -1: untouched
        int16_t lpt;
        uint8_t com;
    };
    for (const Case& c : {Case{true, -1, -1, 0x378, 1}, Case{true, 9, 1, 0x278, 10},
                          Case{false, 9, 1, 0x378, 5}, Case{true, 3, 0, 0x378, 4}}) {
        // Set again for each case, because an accepted dialog has changed both values.
        state.LptBase = 0x378;
        state.ComPort = 5;
        frmPortSetup dialog(state, prompts, port);
        if (c.comboIndex >= 0) {
            dialog.Combo1->setCurrentIndex(c.comboIndex);
        }
        if (c.option >= 0) {
            QTest::mouseClick(dialog.Option1[c.option], Qt::LeftButton);
        }
        // Typing a port name chooses nothing.
        QTest::keyClicks(dialog.Combo1->lineEdit(), QStringLiteral("7"));
        (c.ok ? dialog.OKButton : dialog.CancelButton)->click();
        EXPECT_EQ(state.LptBase, c.lpt) << c.comboIndex;
        EXPECT_EQ(state.ComPort, c.com) << c.comboIndex;
        EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
    }
}

// The label is fixed by PortDriverReady when the dialog is built. Neither install result changes
// it, so it still reads as not loaded after a success and a failure.
TEST_F(PortSetup, InstallReportsTheDriverResult) {
    state.AppFolder = QStringLiteral("/opt/lumivor");
    frmPortSetup dialog(state, prompts, port);
    dialog.Command1->click();
    port.installResult = false;
    dialog.Command1->click();
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Драйвер порта успешно установлен"));
    EXPECT_EQ(prompts.messages()[0].title, QString());
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Information);
    EXPECT_EQ(prompts.messages()[1].text, QStringLiteral("Ошибка установки драйвера!"));
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(prompts.messages()[1].icon, Prompts::Icon::Critical);
    EXPECT_EQ(port.count(QStringLiteral("InstallWinIoDriver")), 2);
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("не загружен"));
}

TEST_F(PortSetup, RemovalAsksFirstAndReportsTheResult) {
    frmPortSetup dialog(state, prompts, port);
    // One answer for each click. The first refuses, so the driver call is not reached; the other
    // two allow it.
    prompts.answers = {Prompts::Answer::No, Prompts::Answer::Yes, Prompts::Answer::Yes};
    dialog.Command2->click();
    EXPECT_EQ(port.count(QStringLiteral("RemoveWinIoDriver")), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Вы действительно хотите удалить драйвер?"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Удаление драйвера"));
    EXPECT_EQ(prompts.messages()[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::None);

    dialog.Command2->click();
    port.removeResult = false;
    dialog.Command2->click();
    EXPECT_EQ(port.count(QStringLiteral("RemoveWinIoDriver")), 2);
    const auto shown = prompts.messages();
    // Questions count as messages too: one for the refused click, then a question and a result for
    // each of the other two. The results are therefore at indexes 2 and 4.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[2].text, QStringLiteral("Драйвер успешно удален"));
    EXPECT_EQ(shown[2].title, QStringLiteral("!"));
    EXPECT_EQ(shown[2].icon, Prompts::Icon::Information);
    EXPECT_EQ(shown[4].text, QStringLiteral("Невозможно удалить драйвер!"));
    EXPECT_EQ(shown[4].title, QStringLiteral("Ошибка"));
    EXPECT_EQ(shown[4].icon, Prompts::Icon::Critical);
}

namespace {
// Opens the store anew on each call, so the tests compare what was really saved and not what a
// dialog still holds. The opened settings live until the load has returned its value.
NetworkSettings storedNetwork() {
    return loadNetworkSettings(*openProgramSettings());
}
} // namespace

TEST_F(PortSetup, NetworkGroupShowsTheKeptSettingsAndOkKeepsTheNewOnes) {
    // Universe 0 is valid for Art-Net but not for sACN. The sACN dialog below still shows it,
    // since ranges are checked on OK and not on opening.
    const NetworkSettings kept{NetworkProtocol::ArtNet, QStringLiteral("10.0.0.9"), 0, 33, 120,
                               QStringLiteral("Сцена")};
    ASSERT_TRUE(saveNetworkSettings(*openProgramSettings(), kept));
    // Opened for the sACN device: the protocol is the device's, the rest as kept.
    frmPortSetup dialog(state, prompts, port, nullptr, NetworkProtocol::Sacn);
    EXPECT_EQ(dialog.NetworkFrame->title(), QStringLiteral("Сеть (DMX)"));
    EXPECT_TRUE(dialog.NetworkProtocolText->text().startsWith(QStringLiteral("sACN (E1.31)")));
    EXPECT_EQ(dialog.NetworkHost->text(), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(dialog.NetworkUniverse->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.NetworkAddress->text(), QStringLiteral("33"));
    EXPECT_EQ(dialog.NetworkPriority->text(), QStringLiteral("120"));
    EXPECT_EQ(dialog.NetworkSourceName->text(), QStringLiteral("Сцена"));

    // An empty host is accepted. The other entries sit on their upper limits: 63999 for the sACN
    // universe, 200 for the priority, whose spaces are trimmed, and 497 for the address, as 497 +
    // 15 = 512 is the last of the universe.
    dialog.NetworkHost->clear();
    dialog.NetworkUniverse->setText(QStringLiteral("63999"));
    dialog.NetworkAddress->setText(QStringLiteral("497"));
    dialog.NetworkPriority->setText(QStringLiteral(" 200 "));
    QTest::mouseClick(dialog.Option1[1], Qt::LeftButton);
    dialog.OKButton->click();
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state.LptBase, 0x278);
    // The stored protocol changes from Art-Net to the one the dialog was opened for, and the
    // source name, left alone, survives. The outer parentheses keep the macro from splitting the
    // braces at their commas.
    EXPECT_EQ(storedNetwork(), (NetworkSettings{NetworkProtocol::Sacn, QString(), 63999, 497, 200,
                                                QStringLiteral("Сцена")}));
}

// The device chooses the protocol; the group offers no choice of its own and shows and checks
// the fields of the device's protocol.
TEST_F(PortSetup, NetworkFieldsAreTheDevicesProtocols) {
    // The one list is the COM port's, so a protocol list added to the network group would make
    // this fail.
    EXPECT_EQ(frmPortSetup(state, prompts, port).findChildren<QComboBox*>().size(), 1);
    struct Case {
        NetworkProtocol protocol;
        const char* universe;
        bool priorityShown;
        const char* message; // nullptr: accepted
    };
    // The same numbers swap outcome with the protocol: 0 passes for Art-Net and fails for sACN,
    // 32768 the other way round.
    const Case cases[] = {
        {NetworkProtocol::ArtNet, "0", false, nullptr},
        {NetworkProtocol::ArtNet, "32768", false,
         "Номер вселенной для Art-Net должен быть от 0 до 32767."},
        {NetworkProtocol::Sacn, "0", true,
         "Номер вселенной для sACN (E1.31) должен быть от 1 до 63999."},
        {NetworkProtocol::Sacn, "32768", true, nullptr},
    };
    for (const Case& c : cases) {
        // New prompts for each case, so the count of one below covers this case alone.
        FakePrompts shown;
        frmPortSetup dialog(state, shown, port, nullptr, c.protocol);
        // isVisible() is false for any child of a window that has not been shown, so without this
        // the sACN cases would fail.
        dialog.show();
        EXPECT_EQ(dialog.NetworkPriority->isVisible(), c.priorityShown) << c.universe;
        dialog.NetworkHost->setText(QStringLiteral("10.0.0.9"));
        dialog.NetworkUniverse->setText(QString::fromUtf8(c.universe));
        dialog.OKButton->click();
        if (c.message) {
            ASSERT_EQ(shown.messages().size(), 1u) << c.universe;
            EXPECT_EQ(shown.messages()[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(shown.messages().empty()) << c.universe;
            // The store lasts through the loop: the first case leaves Art-Net in it and the last
            // must replace that with sACN.
            EXPECT_EQ(storedNetwork().protocol, c.protocol);
        }
    }
}

TEST_F(PortSetup, WrongNetworkEntryIsShownAndNothingIsApplied) {
    struct Case {
        // Picks the field from the dialog it is given, because each case builds a new one. Lambdas
        // without captures convert to this pointer type.
        QLineEdit* (*field)(frmPortSetup&);
        const char* text;
        const char* message;
    };
    // Each case has one wrong entry and expects one message. Address 498 is the first to fail,
    // since 498 + 15 = 513 runs past the universe's 512.
    const Case cases[] = {
        {[](frmPortSetup& d) { return d.NetworkUniverse; }, "0",
         "Номер вселенной для sACN (E1.31) должен быть от 1 до 63999."},
        {[](frmPortSetup& d) { return d.NetworkUniverse; }, "сто",
         "В поле «Вселенная» должно быть целое число."},
        {[](frmPortSetup& d) { return d.NetworkAddress; }, "498",
         "Первый адрес DMX должен быть от 1 до 497: шестнадцать каналов должны поместиться в 512 "
         "адресов вселенной."},
        {[](frmPortSetup& d) { return d.NetworkPriority; }, "201",
         "Приоритет должен быть от 0 до 200."},
        {[](frmPortSetup& d) { return d.NetworkHost; }, "10.0.0.300",
         "«10.0.0.300» не похоже ни на IP-адрес (например, 192.168.1.50), ни на имя узла сети."},
    };
    for (const Case& c : cases) {
        FakePrompts shown;
        state.LptBase = 0x378;
        // No protocol is passed and nothing has been stored, and the dialog then checks by the
        // sACN range, as the universe message shows.
        frmPortSetup dialog(state, shown, port);
        // A valid change beside the wrong entry: LptBase must still be 0x378 after OK, which shows
        // that checking comes before anything is applied.
        QTest::mouseClick(dialog.Option1[1], Qt::LeftButton);
        c.field(dialog)->setText(QString::fromUtf8(c.text));
        dialog.OKButton->click();
        ASSERT_EQ(shown.messages().size(), 1u) << c.text;
        EXPECT_EQ(shown.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(shown.messages()[0].title, QStringLiteral("Ошибка"));
        EXPECT_EQ(shown.messages()[0].icon, Prompts::Icon::Critical);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(state.LptBase, 0x378);
        // Holds in every round because no case gets as far as saving.
        EXPECT_EQ(storedNetwork(), NetworkSettings{});
    }
}

TEST_F(PortSetup, CancelKeepsTheNetworkSettings) {
    frmPortSetup dialog(state, prompts, port);
    // 7 is a valid universe, so Cancel alone keeps it out of the store, which still reads as
    // defaults.
    dialog.NetworkUniverse->setText(QStringLiteral("7"));
    dialog.CancelButton->click();
    EXPECT_EQ(storedNetwork(), NetworkSettings{});
}
