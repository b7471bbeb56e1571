#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class BeatsField;
class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;

// The add-frames dialog: how many dark frames to append to the effect, up to 1000 at a time.
class AddFrames : public QDialog {
    Q_OBJECT
public:
    using Add = std::function<void(int16_t frames)>;

    // `prompts` tells the user of a count that is no number.
    AddFrames(Add add, Prompts& prompts, QWidget* parent = nullptr);

    int16_t AddCount = 10;
    // The median interval between the project's beat marks (0: none, no beats shown).
    void setBeatInterval(double ms, int beatsPerBar = 0);

private:
    void onTextChanged(const QString& text);
    void step(int by);
    void confirm();

    Add m_add;
    Prompts& m_prompts;
    QLabel* Label1;            // «Добавить»
    QLineEdit* Text1;          // how many frames to add
    QPushButton* Command1;     // one frame more
    QPushButton* Command2;     // one frame fewer
    QLabel* Label2;            // «кадров»
    QLabel* Label3;            // the playing time of the frames typed
    QPushButton* OKButton;     // append the frames
    QPushButton* CancelButton; // close without adding
    BeatsField* m_beats;       // the count in beats, with beat marks
};
