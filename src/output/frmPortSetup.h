#pragma once

#include <QDialog>

struct MainModule;
class Prompts;
class PortIo;

// Port settings: the LPT base address, the controller's COM port and the port driver.
class frmPortSetup : public QDialog {
    Q_OBJECT
public:
    frmPortSetup(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent = nullptr);

private:
    MainModule& m_state;
    Prompts& m_prompts;
    PortIo& m_port;
};
