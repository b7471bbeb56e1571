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

    // What the framework plays, as the file dialog offers it.
    static const QString AudioFilter;

    void choose();
    void remove();
    void offsetFinished();

    QLabel* lblFile;
    QPushButton* cmdChoose;
    QPushButton* cmdRemove;
    QLabel* lblOffset;
    QSpinBox* txtOffset;
    QLabel* lblLengths;
    QPushButton* cmdClose;

private:
    void showMusic();

    MusicDocument& m_music;
    const MainModule& m_state;
    Prompts& m_prompts;
};
