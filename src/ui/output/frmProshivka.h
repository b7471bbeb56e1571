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
    frmProshivka(const MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

    FirmwareKind kind() const { return m_request.kind; }
    uint8_t SpeedCode() const { return m_request.speedCode; }

    QLabel* Label1;                       // «Проект:»
    QLabel* Label2;                       // the project file's name
    QLabel* Image1;                       // the project type's picture
    QLabel* Label3;                       // «Кадров:»
    QLabel* Label4;                       // the track's frame count
    QFrame* Line2;                        // rule under the project lines
    std::array<QRadioButton*, 2> Option1; // simple image / controller image
    QLabel* Label5;                       // what a simple image is for
    QLabel* Label6;                       // what a controller image is for
    QLabel* Label12;                      // «Скорость  вывода»
    QComboBox* Combo1;                    // the controller's speed, 20, 10 or 5 frames a second
    QFrame* Line1;                        // rule over the size lines
    QLabel* Label7;                       // «Размер программы:»
    QLabel* Label8;                       // the image's size in bytes
    QLabel* Label9;                       // «байт,»
    QLabel* Label10;                      // the image's size in bits
    QLabel* Label11;                      // «бит»
    QPushButton* Command2;                // close the dialog
    QPushButton* Command1;                // build and write the image

private:
    void chooseKind(FirmwareKind kind);
    void showSize(FirmwareKind kind);
    void build();

    const MainModule& m_state;
    Prompts& m_prompts;
    FirmwareRequest m_request;
};
