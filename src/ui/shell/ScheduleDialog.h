#pragma once

#include "ScheduleForm.h"

#include <QDialog>
#include <QTimeZone>

class Prompts;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// «Настройки» → «Расписание…»: the default schedule's device and entries. «OK» checks every field
// as the file reader does and writes the file; «Отмена» leaves it as it was.
class ScheduleDialog : public QDialog {
    Q_OBJECT
public:
    ScheduleDialog(Prompts& prompts, QString path, QWidget* parent = nullptr);
    ~ScheduleDialog() override;

    void addEntry();
    void removeEntry();
    void moveEntry(int by);
    void chooseProject();
    // Writes the file when every field is right; else tells the first field that is wrong. The
    // shows that would not play are told first, and the file is written only if the user says.
    void save();

    QComboBox* cboDevice;
    QLineEdit* txtHost;
    QSpinBox* spnUniverse;
    QSpinBox* spnAddress;
    QSpinBox* spnPriority;
    QComboBox* cboLptBase;
    QSpinBox* spnCom;
    QSpinBox* spnInterval;
    QCheckBox* chkMusic;
    QLineEdit* txtLat; // the place of the sun times
    QLineEdit* txtLon;
    QTableWidget* grdEntries;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdProject; // a project file for the current entry
    // The current entry's keys that have no column: its season, the days it skips or plays
    // alone, its list of shows.
    QLineEdit* txtFirstDay;
    QLineEdit* txtLastDay;
    QLineEdit* txtExcept;
    QLineEdit* txtOnly;
    QLineEdit* txtShows;
    QComboBox* cboOrder;
    QLineEdit* txtIntro;
    QSpinBox* spnPause;
    QLabel* lblNext; // «Следующий показ: …»
    QLabel* lblFailure; // «Последний сбой: …» of tonight's runs, from the runner's log
    // While a runner runs: what it says of itself, and the commands of its socket.
    QLabel* lblStatus;
    QPushButton* cmdSkip;
    QPushButton* cmdPauseTonight;
    QPushButton* cmdResume;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void load();
    void deviceChanged();
    void updateNext();
    void showLastFailure();
    void setRow(int row, const ScheduleRowFields& fields);
    void showEntryKeys();
    void entryKeysEdited();
    // The schedule the dialog edits over, with the place as typed.
    Schedule base() const;
    static constexpr int NoteColumn = 6; // «через полночь», the shows that are not there
    // Asks the runner, if one runs, and shows or hides its status and buttons.
    void showRunner();
    void tellRunner(const QString& command);
    ScheduleDevice device() const;
    std::vector<ScheduleRowFields> rows() const;

    Prompts& m_prompts;
    QString m_path;
    QTimeZone m_zone;
    Schedule m_base;
    std::vector<QJsonObject> m_extras; // the keys of each row's entry that have no column
};
