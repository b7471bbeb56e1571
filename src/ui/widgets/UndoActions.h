#pragma once

#include <functional>

class QAction;
class QObject;
class Document;

// «Отменить» (Ctrl+Z) and «Повторить» (Ctrl+Y and Ctrl+Shift+Z, both named: the platform's
// redo key lacks Ctrl+Y on some desktops) for a document. Each names the step it would take
// («Отменить: Влево») and is disabled while there is none or the document is locked.
QAction* undoAction(Document& document, QObject* parent);
QAction* redoAction(Document& document, QObject* parent);
// «История»: shows the list of steps; the same item in every window with a «Правка» menu.
QAction* historyAction(QObject* parent, const std::function<void()>& show);
