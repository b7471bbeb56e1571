#pragma once

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <utility>

// One undoable step of the project, named as the program names the action. The document has
// already made the change when it records the step, so the first redo (the stack's push) does
// nothing; later undos and redos run the document's own operations for the entry concerned,
// which keep only a path, a name and a position each.
class ProjectStep : public QUndoCommand {
public:
    ProjectStep(const QString& name, std::function<void()> undo, std::function<void()> redo)
        : QUndoCommand(name), m_undo(std::move(undo)), m_redo(std::move(redo)) {}

    void undo() override { m_undo(); }
    void redo() override {
        if (m_pushed) {
            m_redo();
        }
        m_pushed = true;
    }

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
    bool m_pushed = false;
};
