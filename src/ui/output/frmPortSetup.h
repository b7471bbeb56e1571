#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct MainModule;
class Prompts;
class PortIo;

// Port settings: the LPT base address, the controller's COM port and the port driver. The
// choices reach the shared settings only with "OK".
class frmPortSetup : public QDialog {
    Q_OBJECT
public:
    frmPortSetup(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent = nullptr);
    ~frmPortSetup() override;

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

private:
    void installDriver();
    void removeDriver();
    void applyAndClose();

    MainModule& m_state;
    Prompts& m_prompts;
    PortIo& m_port;
};
