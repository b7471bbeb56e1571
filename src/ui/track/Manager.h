#pragma once

#include "ManagerList.h"
#include "ManagerPreview.h"

#include <QWidget>

#include <array>

struct MainModule;
class Prompts;
class ManagerListBox;
class QLabel;
class QTimer;
class QToolButton;

// The effects manager: the effect files that belong to the project, with a preview.
class Manager : public QWidget {
    Q_OBJECT
public:
    Manager(MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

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
    // Shows the list afresh after the project was replaced; an opened project also enables
    // the remove and play buttons.
    void projectChanged(bool enableButtons);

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
    void showPlayButton(bool playing);

    MainModule& m_state;
    Prompts& m_prompts;
    ManagerList m_list;
    ManagerPreview m_preview;
};
