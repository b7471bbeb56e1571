#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>
#include <utility>
#include <vector>

// Marks a drag being handled: a widget's drag handler, or the drag a widget runs. A modal loop
// opened then (a message box) runs inside the platform's drag and brings the program down when
// it closes, so nothing may prompt while one is open: a message that a drag brings about waits
// (afterDrag) until the last one has ended. The tests' prompts fail any prompt shown inside.
class DragScope {
public:
    DragScope() { ++s_depth; }
    ~DragScope() {
        if (--s_depth == 0) {
            release();
        }
    }
    DragScope(const DragScope&) = delete;
    DragScope& operator=(const DragScope&) = delete;

    static bool active() { return s_depth > 0; }

    // Runs `step` from the event loop once no drag is handled or running any more.
    static void afterDrag(std::function<void()> step) {
        s_waiting.push_back(std::move(step));
        if (s_depth == 0) {
            release();
        }
    }

private:
    static void release() {
        for (std::function<void()>& step : std::exchange(s_waiting, {})) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step),
                                      Qt::QueuedConnection);
        }
    }

    static inline int s_depth = 0;
    static inline std::vector<std::function<void()>> s_waiting;
};
