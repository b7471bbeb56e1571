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

    ManagerListBox* List1 = nullptr;    // the project's effects; a double click arms the drag
    QToolButton* Command1 = nullptr;    // add an effect file
    QToolButton* Command2 = nullptr;    // remove the selected effect
    QToolButton* Command3 = nullptr;    // play or stop the preview of the selected effect
    QLabel* Label1 = nullptr;           // the preview's frame counter
    std::array<QLabel*, 16> Picture1{}; // the preview's indicator box of each channel
    QTimer* Timer1 = nullptr;           // the preview's frame clock

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showList();
    void showAdded(int line);
    // An opened project also enables the remove and play buttons; a new one leaves them.
    void showReplaced(bool opened);
    void showPlayButton(bool playing);

    ProjectDocument& m_project;
    const MainModule& m_state;
    Prompts& m_prompts;
    ManagerPreview m_preview;
};
