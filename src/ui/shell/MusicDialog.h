#pragma once

#include <QDialog>

struct MainModule;
class MusicDocument;
class Prompts;
class QLabel;
class QPushButton;
class QSpinBox;

// «Файл» → «Музыка…»: the project's music chosen, removed or shifted, with its length beside the
// track's. Every change goes to the music document at once, as one step of the project.
class MusicDialog : public QDialog {
    Q_OBJECT
public:
    MusicDialog(MusicDocument& music, const MainModule& state, Prompts& prompts,
                QWidget* parent = nullptr);
    ~MusicDialog() override;

    // What the player decodes, as the file dialog offers it.
    static const QString AudioFilter;

    void choose();
    void remove();
    void offsetFinished();

    QLabel* lblFile;        // the music file attached, or none
    QPushButton* cmdChoose; // attach a music file
    QPushButton* cmdRemove; // take the music off the project
    QLabel* lblOffset;      // «Сдвиг, мс:»
    QSpinBox* txtOffset;    // milliseconds the music starts after frame 1
    QLabel* lblLengths;     // «Музыка 3:12, трек 2:04»
    QPushButton* cmdClose;  // close the dialog

private:
    void showMusic();

    MusicDocument& m_music;
    const MainModule& m_state;
    Prompts& m_prompts;
};
