#pragma once

#include "ShowExport.h"

#include <QDialog>

class Prompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// «Экспорт анимации»: the file (GIF, or MP4 when ffmpeg is installed, by its ending), the time of
// a frame, the grid, and the frames of the track to export, the whole track at first.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(Prompts& prompts, int trackFrames, bool grid, bool videoAvailable,
                 QWidget* parent = nullptr);

    QString path() const;
    ExportSettings settings() const;

private:
    void browse();
    // Checks the entries and closes the dialog with OK when they can be exported.
    void confirm();

    Prompts& m_prompts;
    int m_trackFrames;
    bool m_videoAvailable;
    // The file the user already agreed to replace in the file dialog.
    QString m_confirmed;
    QLineEdit* txtFile;     // the file to write, GIF or MP4 by its ending
    QPushButton* cmdBrowse; // choose the file
    QComboBox* cboInterval; // the time of a frame
    QCheckBox* chkGrid;     // draw the grid
    QSpinBox* spnFrom;      // the first frame of the track exported
    QSpinBox* spnTo;        // the last frame exported
    QPushButton* cmdOK;     // export
    QPushButton* cmdCancel; // close without exporting
};
