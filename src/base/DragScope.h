#pragma once

// Marks a drag being handled: a widget's drag handler, or the drag a widget runs. A modal loop
// opened then (a message box) runs inside the platform's drag and brings the program down when
// it closes, so nothing may prompt while one is open: a message that a drag brings about is
// queued to show once the handler has returned. The tests' prompts fail any prompt shown inside.
class DragScope {
public:
    DragScope() { ++s_depth; }
    ~DragScope() { --s_depth; }
    DragScope(const DragScope&) = delete;
    DragScope& operator=(const DragScope&) = delete;

    static bool active() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};
