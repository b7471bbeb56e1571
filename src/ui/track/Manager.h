#pragma once

#include "ManagerPreview.h"

#include <QWidget>

#include <array>

struct MainModule;
class Prompts;
class ProjectDocument;
class ManagerListBox;
class QLabel;
class QTimer;
class QToolButton;

// The effects manager: the effect files that belong to the project, with a preview. The list
// belongs to the project document; the window asks it for changes and shows what it announces.
class Manager : public QWidget {
    Q_OBJECT
public:
    Manager(ProjectDocument& project, Prompts& prompts, QWidget* parent = nullptr);

    // Where the main window places the window's frame at first showing, in twips.
    static QRect designGeometry();

    void openEffect();
    void removeEffect();
    void togglePreview();
    // One tick of Timer1; tests call it directly.
    void previewTick();

    void arm();
    void disarm();
    // The selected line of the list (from 0), -1 when none is.
    int selectedLine() const;

    const ManagerPreview& preview() const { return m_preview; }

    ManagerListBox* List1 = nullptr;
    QToolButton* Command1 = nullptr;
    QToolButton* Command2 = nullptr;
    QToolButton* Command3 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 16> Picture1{};
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showList();
    void showAdded(int line);
    // An opened project also enables the remove and play buttons; a new one leaves them.
    void showReplaced(bool opened);
    void showPlayButton(bool playing);

    ProjectDocument& m_project;
    MainModule& m_state;
    Prompts& m_prompts;
    ManagerPreview m_preview;
};
