#pragma once

#include <QDialog>

struct MainModule;
class Prompts;
class PortIo;

// Live transmission of the track to a lamp board or a light controller.
class frmTransmission : public QDialog {
    Q_OBJECT
public:
    frmTransmission(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent = nullptr);

private:
    MainModule& m_state;
    Prompts& m_prompts;
    PortIo& m_port;
};
