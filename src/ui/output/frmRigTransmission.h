#pragma once

#include "LiveRun.h"
#include "MusicPlayer.h"
#include "RigDevices.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Prompts;
class PortIo;
class RigDocument;

// Live transmission of a show of several projects, opened read-only: every part listed with its
// device and how it stands, the passes chosen, and one run of all parts on one clock with the
// show's music (never a part's own). The live
// run checks, opens, sends and stops; this window starts and stops it and shows what it reports.
class frmRigTransmission : public QDialog {
    Q_OBJECT
public:
    // `outputs` are the rig's devices as rigOutputs() read them.
    frmRigTransmission(std::unique_ptr<RigDocument> rig, RigOutputs outputs, Prompts& prompts,
                       PortIo& port, QWidget* parent = nullptr);
    ~frmRigTransmission() override;

    LiveRun& liveRun() { return m_run; }

    QLabel* lblShow;         // the show's file
    QTableWidget* gridParts; // a row a part: its project, its device, how it stands
    QLabel* Label2;          // «Повтор:»
    QComboBox* Combo2;       // a number of passes or endlessly
    QLineEdit* Text1;        // how many passes
    QLabel* Label4;          // «раз»
    QLabel* Label9;          // the frame counter
    QLabel* StatusLine;      // what went wrong with the run, if anything
    QPushButton* Command1;   // start or stop the output
    QPushButton* Command2;   // close the window

public slots:
    // Start or stop, as "Пуск" does.
    void startOrStop();

protected:
    void reject() override;

private:
    void showPart(int part, const RigPartState& state);
    void setRunning(bool running);
    void ended(const QString& error);

    std::unique_ptr<RigDocument> m_rig;
    RigOutputs m_outputs;
    Prompts& m_prompts;
    MusicPlayer m_music;
    LiveRun m_run;
};
