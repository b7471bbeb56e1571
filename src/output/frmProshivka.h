#pragma once

#include <QDialog>

struct MainModule;
class Prompts;

// The firmware builder: writes the whole track into an image file.
class frmProshivka : public QDialog {
    Q_OBJECT
public:
    frmProshivka(MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

private:
    MainModule& m_state;
    Prompts& m_prompts;
};
