/*
 * Builds menu actions whose text and enabled state are derived from a document. The undo and redo
 * builders pass their verb and a pair of Document getters to one shared helper, which fills the
 * action in at once and refreshes it on the document's signals. The history action follows no
 * document and only calls back.
 */
#include "UndoActions.h"

#include "Document.h"

#include <QAction>
#include <QKeySequence>

namespace {

// Shows the step `action` would take, and follows the document's history and lock from then on.
void follow(QAction* action, Document& document, const QString& verb, bool (Document::*can)() const,
            QString (Document::*step)() const) {
    // Captures the document by reference and the action by pointer. The action is also the context
    // object of both connections below, so they end when it is destroyed.
    const auto show = [action, &document, verb, can, step] {
        const QString text = (document.*step)();
        action->setText(text.isEmpty() ? verb : verb + QStringLiteral(": ") + text);
        action->setEnabled((document.*can)() && !document.isLocked());
    };
    show();
    QObject::connect(&document, &Document::stepsChanged, action, show);
    QObject::connect(&document, &Document::lockChanged, action, show);
}

} // namespace

QAction* undoAction(Document& document, QObject* parent) {
    auto* action = new QAction(parent);
    action->setObjectName(QStringLiteral("mnuUndo"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    follow(action, document, QStringLiteral("Отменить"), &Document::canUndo, &Document::undoText);
    QObject::connect(action, &QAction::triggered, &document, &Document::undo);
    return action;
}

QAction* redoAction(Document& document, QObject* parent) {
    auto* action = new QAction(parent);
    action->setObjectName(QStringLiteral("mnuRedo"));
    action->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    follow(action, document, QStringLiteral("Повторить"), &Document::canRedo, &Document::redoText);
    QObject::connect(action, &QAction::triggered, &document, &Document::redo);
    return action;
}

QAction* historyAction(QObject* parent, const std::function<void()>& show) {
    auto* action = new QAction(QStringLiteral("История"), parent);
    action->setObjectName(QStringLiteral("mnuHistory"));
    // The parent doubles as the connection's context, so it must not be null, and the callback
    // stops with it.
    QObject::connect(action, &QAction::triggered, parent, show);
    return action;
}
