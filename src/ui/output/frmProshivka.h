#pragma once

#include "FirmwareImage.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
struct MainModule;
class Prompts;

// The firmware builder: writes the whole track into an image file.
class frmProshivka : public QDialog {
    Q_OBJECT
public:
    frmProshivka(MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

    FirmwareKind kind() const { return m_request.kind; }
    uint8_t SpeedCode() const { return m_request.speedCode; }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Image1;
    QLabel* Label3;
    QLabel* Label4;
    QFrame* Line2;
    std::array<QRadioButton*, 2> Option1;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label12;
    QComboBox* Combo1;
    QFrame* Line1;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QPushButton* Command2;
    QPushButton* Command1;

private:
    void chooseKind(FirmwareKind kind);
    void showSize(FirmwareKind kind);
    void build();

    MainModule& m_state;
    Prompts& m_prompts;
    FirmwareRequest m_request;
};
