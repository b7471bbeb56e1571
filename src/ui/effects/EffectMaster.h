#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct MainModule;
class Prompts;

// The new-effect wizard: the user picks the type and the length of a new, all dark effect. Its
// choice is kept in the shared state, so every opening shows the last one.
class EffectMaster : public QDialog {
    Q_OBJECT
public:
    using Create = std::function<void(uint8_t type, int16_t frames)>;

    EffectMaster(MainModule& state, Prompts& prompts, Create create, QWidget* parent = nullptr);

    // Shows the wizard modal with the last choice.
    void start();

private:
    void onTextChanged(const QString& text);
    void accept() override;

    MainModule& m_state;
    Prompts& m_prompts;
    Create m_create;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 4> Option1{};
    QGroupBox* Frame2;
    QLineEdit* Text1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Command1;
    QPushButton* Command2;
};
