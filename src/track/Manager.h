#pragma once

#include <QWidget>

struct MainModule;
class Prompts;

// The effects manager: the effect files that belong to the project, with a preview.
class Manager : public QWidget {
    Q_OBJECT
public:
    Manager(MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

    // Where the main window places the window's frame at first showing, in twips.
    static QRect designGeometry();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainModule& m_state;
    Prompts& m_prompts;
};
