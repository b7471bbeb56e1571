#pragma once

#include <QDialog>

#include "NetworkSettings.h"

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct MainModule;
class Prompts;
class PortIo;

// Port settings: the LPT base address, the controller's COM port, the port driver and the network
// output. The choices reach the shared settings only with "OK"; the network settings are kept in
// the program's settings, and a wrong entry among them keeps the dialog open with nothing applied.
// The output device alone chooses the network protocol: the network group shows and checks the
// fields of the protocol it is opened for.
class frmPortSetup : public QDialog {
    Q_OBJECT
public:
    // `protocol`: the network device in use; none: the protocol the settings were kept for.
    frmPortSetup(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent = nullptr,
                 std::optional<NetworkProtocol> protocol = std::nullopt);
    ~frmPortSetup() override;

    uint16_t ChosenLptBase = 0x378;
    uint8_t ChosenComPort = 1;

    QGroupBox* Frame1;                    // «Базовый адрес LPT порта»
    std::array<QRadioButton*, 2> Option1; // base 378 / 278
    QPushButton* Command1;                // load the port driver
    QPushButton* Command2;                // unload the port driver
    QLabel* Label1;                       // «LPT драйвер»
    QLabel* Label2;                       // whether the driver is loaded
    QGroupBox* Frame2;                    // «Световой контроллер»
    QLabel* Label3;                       // «Порт:»
    QComboBox* Combo1;                    // the controller's COM port
    QPushButton* OKButton;                // apply the choices
    QPushButton* CancelButton;            // close without applying

    QGroupBox* NetworkFrame;      // "Сеть (DMX)"
    QLabel* NetworkProtocolText;  // the protocol the fields are for
    QLineEdit* NetworkHost;       // the node's address or name; empty for sACN multicast
    QLineEdit* NetworkUniverse;   // the universe (Art-Net: the port-address)
    QLineEdit* NetworkAddress;    // the DMX address of channel 1
    QLineEdit* NetworkPriority;   // the sACN priority
    QLineEdit* NetworkSourceName; // the name receivers show

private:
    void buildNetworkGroup(std::optional<NetworkProtocol> protocol);
    // False, after a message, when a field is wrong or the settings could not be kept.
    bool storeNetworkSettings();
    void installDriver();
    void removeDriver();
    void applyAndClose();

    MainModule& m_state;
    Prompts& m_prompts;
    PortIo& m_port;
    NetworkProtocol m_protocol = NetworkProtocol::Sacn;
};
