#include "UndoActions.h"

#include <QAction>
#include <QKeySequence>
#include <QUndoStack>

namespace {

void showStep(QAction* action, const QString& verb, const QString& step) {
    action->setText(step.isEmpty() ? verb : verb + QStringLiteral(": ") + step);
}

} // namespace

QAction* undoAction(QUndoStack& stack, QObject* parent) {
    auto* action = new QAction(parent);
    action->setObjectName(QStringLiteral("mnuUndo"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    const QString verb = QStringLiteral("Отменить");
    showStep(action, verb, stack.undoText());
    action->setEnabled(stack.canUndo());
    QObject::connect(&stack, &QUndoStack::undoTextChanged, action,
                     [action, verb](const QString& step) { showStep(action, verb, step); });
    QObject::connect(&stack, &QUndoStack::canUndoChanged, action, &QAction::setEnabled);
    QObject::connect(action, &QAction::triggered, &stack, &QUndoStack::undo);
    return action;
}

QAction* redoAction(QUndoStack& stack, QObject* parent) {
    auto* action = new QAction(parent);
    action->setObjectName(QStringLiteral("mnuRedo"));
    action->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    const QString verb = QStringLiteral("Повторить");
    showStep(action, verb, stack.redoText());
    action->setEnabled(stack.canRedo());
    QObject::connect(&stack, &QUndoStack::redoTextChanged, action,
                     [action, verb](const QString& step) { showStep(action, verb, step); });
    QObject::connect(&stack, &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
    QObject::connect(action, &QAction::triggered, &stack, &QUndoStack::redo);
    return action;
}

QAction* historyAction(QObject* parent, const std::function<void()>& show) {
    auto* action = new QAction(QStringLiteral("История"), parent);
    action->setObjectName(QStringLiteral("mnuHistory"));
    QObject::connect(action, &QAction::triggered, parent, show);
    return action;
}
