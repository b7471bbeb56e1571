#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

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
class frmPortSetup : public QDialog {
    Q_OBJECT
public:
    frmPortSetup(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent = nullptr);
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

    QGroupBox* NetworkFrame;       // "Сеть (DMX)"
    QComboBox* NetworkProtocolBox; // sACN (E1.31) or Art-Net
    QLineEdit* NetworkHost;        // the node's address or name; empty for sACN multicast
    QLineEdit* NetworkUniverse;    // the universe (Art-Net: the port-address)
    QLineEdit* NetworkAddress;     // the DMX address of channel 1
    QLineEdit* NetworkPriority;    // the sACN priority
    QLineEdit* NetworkSourceName;  // the name receivers show

private:
    void buildNetworkGroup();
    // False, after a message, when a field is wrong or the settings could not be kept.
    bool storeNetworkSettings();
    void installDriver();
    void removeDriver();
    void applyAndClose();

    MainModule& m_state;
    Prompts& m_prompts;
    PortIo& m_port;
};
