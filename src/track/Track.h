#pragma once

#include <QWidget>

struct MainModule;
class Prompts;

// The track: the project's effects laid end to end in playing order.
class Track : public QWidget {
    Q_OBJECT
public:
    Track(MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

    // Where the main window places the window's frame at first showing, in twips.
    static QRect designGeometry();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainModule& m_state;
    Prompts& m_prompts;
};
