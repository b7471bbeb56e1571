#pragma once

#include <QDialog>

#include <vector>

class ProjectDocument;
class QLabel;
class QLineEdit;
class QPushButton;

// «Настройки» → «Каналы…»: the names of the project's channels, one field per channel of its
// type (8 or 16). A name finished in its field goes to the project document at once, as one step
// of the project; the fields follow the names when a step is undone while the dialog is open.
class ChannelNamesDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChannelNamesDialog(ProjectDocument& project, QWidget* parent = nullptr);
    ~ChannelNamesDialog() override;

    std::vector<QLabel*> lblChannel; // «Канал 1:» … beside each field
    std::vector<QLineEdit*> txtName; // the name of each channel
    QPushButton* cmdClose;           // close the dialog

private:
    void nameFinished();
    void showNames();

    ProjectDocument& m_project;
};
