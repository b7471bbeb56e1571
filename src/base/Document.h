#pragma once

#include <QObject>
#include <QString>
#include <QUndoCommand>

#include <functional>
#include <memory>

class QUndoStack;

// One step of a document's history. It names itself after the action, as the history and the undo
// items show it, keeps only the values it changes, and makes and takes back its change only
// through its document's own methods. The document pushes it once it is built; the push runs its
// redo, which makes the change (a change of the project's lists is made while its rules are
// checked, and its step's first redo finds it made).
class DocumentStep : public QUndoCommand {
protected:
    explicit DocumentStep(const QString& text) : QUndoCommand(text) {}
};

// What the open effect, the project and the scene have in common: each is the one place its data
// changes, and each keeps its steps here, out of reach of the windows. Undo, redo, going to a step
// of the history and the saved state all go through the document, which refuses to move while it
// is locked.
class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(int undoLimit, QObject* parent = nullptr);
    ~Document() override;

    bool canUndo() const;
    bool canRedo() const;
    // The names of the steps that undo and redo would take; empty when there is none.
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();

    // The history: `stepCount()` steps, of which the first `currentStep()` are made. Going to step
    // `index` undoes or redoes every step in between; refused (false) while locked.
    int stepCount() const;
    int currentStep() const;
    QString stepText(int index) const;
    bool goToStep(int index);

    // The saved state: where the history stood when the data was last written, -1 when no state of
    // it matches the file (work brought back from a copy).
    int cleanStep() const;
    bool isModified() const;
    // The data was written as it is now.
    void setClean();

    // Undo, redo or a move through the history is making or taking back steps: the changes
    // announced meanwhile are old ones coming back, which the windows bring into sight.
    bool isStepping() const { return m_stepping; }

    // Why the history may not move, empty while it may.
    const QString& lockReason() const { return m_lockReason; }
    bool isLocked() const { return !m_lockReason.isEmpty(); }

signals:
    // A step was pushed, undone or redone, or the history emptied.
    void stepsChanged();
    // The data came to match the file, or stopped matching it.
    void cleanChanged(bool clean);
    void lockChanged(bool locked);

protected:
    void push(DocumentStep* step);
    // A fresh history: the data in memory was replaced by the document.
    void clearSteps();
    // No state of the history matches the file any more.
    void forgetClean();
    // An empty reason opens the lock.
    void setLockReason(const QString& reason);

private:
    // Runs `move` on the history with isStepping() true.
    void stepWith(const std::function<void(QUndoStack&)>& move);

    std::unique_ptr<QUndoStack> m_steps;
    QString m_lockReason;
    bool m_stepping = false;
};
