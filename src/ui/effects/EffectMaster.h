#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class BeatsField;
struct BeatTiming;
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

    // Shows the wizard modal with the last choice, offering lengths in beats by `beats`.
    void start(const BeatTiming& beats);

protected:
    // Keeps the choice for the next start of the program.
    void hideEvent(QHideEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void accept() override;

    MainModule& m_state;
    Prompts& m_prompts;
    Create m_create;
    QGroupBox* Frame1;                      // «Назначение»: the device type
    std::array<QRadioButton*, 4> Option1{}; // one option per device type
    QGroupBox* Frame2;                      // «Длина»
    QLineEdit* Text1;                       // the effect's frame count
    QLabel* Label1;                         // «кадров»
    QLabel* Label2;                         // «Время:»
    QLabel* Label3;                         // the playing time of the frames typed
    QLabel* Label4;                         // «1 кадр = 0,1 сек»
    QPushButton* Command1;                  // close without a new effect
    QPushButton* Command2;                  // make the new effect
    BeatsField* m_beats;                    // the length in beats, with beat marks
};
