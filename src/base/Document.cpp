/*
 * Wraps a QUndoStack and passes its index and clean signals on as the document's own. Undo, redo
 * and goToStep check the lock first, then move the stack through stepWith; push and the calls that
 * set the clean state do not look at the lock.
 */
#include "Document.h"

#include <QUndoStack>

Document::Document(int undoLimit, QObject* parent)
    : QObject(parent), m_steps(std::make_unique<QUndoStack>()) {
    // QUndoStack takes a limit only while it is empty, so this comes before any push.
    m_steps->setUndoLimit(undoLimit);
    connect(m_steps.get(), &QUndoStack::indexChanged, this, &Document::stepsChanged);
    connect(m_steps.get(), &QUndoStack::cleanChanged, this, &Document::cleanChanged);
}

Document::~Document() {
    // The stack empties itself on the way out; that is no change for anyone to follow.
    disconnect(m_steps.get(), nullptr, this, nullptr);
}

bool Document::canUndo() const {
    return m_steps->canUndo();
}

bool Document::canRedo() const {
    return m_steps->canRedo();
}

QString Document::undoText() const {
    return m_steps->undoText();
}

QString Document::redoText() const {
    return m_steps->redoText();
}

void Document::undo() {
    if (!isLocked()) {
        stepWith([](QUndoStack& steps) { steps.undo(); });
    }
}

void Document::redo() {
    if (!isLocked()) {
        stepWith([](QUndoStack& steps) { steps.redo(); });
    }
}

void Document::stepWith(const std::function<void(QUndoStack&)>& move) {
    m_stepping = true;
    // The stack emits its signals inside this call, so directly connected slots see isStepping()
    // as true.
    move(*m_steps);
    m_stepping = false;
}

int Document::stepCount() const {
    return m_steps->count();
}

int Document::currentStep() const {
    return m_steps->index();
}

QString Document::stepText(int index) const {
    return m_steps->text(index);
}

bool Document::goToStep(int index) {
    // An index equal to the count is valid and means all steps made: three steps allow 0 to 3.
    if (isLocked() || index < 0 || index > m_steps->count()) {
        return false;
    }
    stepWith([index](QUndoStack& steps) { steps.setIndex(index); });
    return true;
}

int Document::cleanStep() const {
    return m_steps->cleanIndex();
}

bool Document::isModified() const {
    return !m_steps->isClean();
}

void Document::setClean() {
    m_steps->setClean();
}

void Document::push(DocumentStep* step) {
    // The stack takes ownership of the step, runs its redo and deletes any undone steps ahead of
    // it.
    m_steps->push(step);
}

void Document::clearSteps() {
    m_steps->clear();
}

void Document::forgetClean() {
    m_steps->resetClean();
}

void Document::setLockReason(const QString& reason) {
    if (reason == m_lockReason) {
        return;
    }
    const bool was = isLocked();
    m_lockReason = reason;
    // Replacing one non-empty reason with another keeps the lock closed and emits nothing.
    if (was != isLocked()) {
        emit lockChanged(isLocked());
    }
}
