#pragma once

#include "Document.h"
#include "ProjectSidecar.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class ProjectDocument;

// One undoable step of the project's lists, named as the program names the action. The document
// has already made the change when it records the step, so the first redo (the push) does
// nothing; later undos and redos run the document's own operations for the entry concerned,
// which keep only a path, a name and a position each.
class ProjectStep : public DocumentStep {
public:
    ProjectStep(const QString& name, std::function<void()> undo, std::function<void()> redo)
        : DocumentStep(name), m_undo(std::move(undo)), m_redo(std::move(redo)) {}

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

// Music attached, removed or moved against the frames: the music before and after.
class MusicStep : public DocumentStep {
public:
    MusicStep(ProjectDocument& doc, std::optional<ProjectMusic> before,
              std::optional<ProjectMusic> after);
    void undo() override;
    void redo() override;

private:
    ProjectDocument& m_doc;
    std::optional<ProjectMusic> m_before;
    std::optional<ProjectMusic> m_after;
};
