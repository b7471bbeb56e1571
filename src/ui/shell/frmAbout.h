#pragma once

#include <QDialog>

#include <functional>

class Prompts;
class Registry;
class QLabel;
class QPushButton;

// The about box: the program's name, version and contact text, and a way to the system's
// information tool.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    using Launcher = std::function<bool(const QString& program)>;

    frmAbout(Prompts& prompts, Registry& registry, QWidget* parent = nullptr);

    // Starts programs for "System Info"; the default starts the program detached.
    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }

    void StartSysInfo();

private:
    Prompts& m_prompts;
    Registry& m_registry;
    Launcher m_launch;
    QLabel* lblTitle;        // the program's name
    QLabel* lblVersion;      // the program's version
    QPushButton* cmdOK;      // close the box
    QPushButton* cmdSysInfo; // start the system information tool
};
