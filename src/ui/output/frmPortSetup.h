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

    uint16_t ChosenLptBase = 0x378;
    uint8_t ChosenComPort = 1;

    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> Option1;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* Label1;
    QLabel* Label2;
    QGroupBox* Frame2;
    QLabel* Label3;
    QComboBox* Combo1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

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
