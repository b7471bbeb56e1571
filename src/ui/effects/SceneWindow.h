#pragma once

#include "SceneTarget.h"

#include <QWidget>

// In the program the scene the players draw on is the scene editor's window, and ticking their
// "show on scene" box brings it up, not modal. A target that is no window (a test's recorder) has
// nothing to show.
inline void showSceneWindow(SceneTarget& scene) {
    if (auto* window = dynamic_cast<QWidget*>(&scene)) {
        window->show();
    }
}
