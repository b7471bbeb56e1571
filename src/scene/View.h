#pragma once

#include "SceneTarget.h"

#include <QWidget>

struct MainModule;
class Prompts;

// The scene editor: a picture of the installation with each channel's lamps marked as points.
class View : public QWidget, public SceneTarget {
    Q_OBJECT
public:
    View(MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

    void Rendering(const Frame& values) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainModule& m_state;
    Prompts& m_prompts;
};
