/*
 * Shows a document's steps as a list and lets the user jump between them by choosing a line. The
 * work is split between a DocumentHistory model, which knows the steps and the current row, and a
 * list view whose current line must follow it. Choices go from the view to the model, and
 * shownChanged brings the result back through showCurrent. A flag marks the second direction so
 * that it is not mistaken for the first.
 */
#include "frmHistory.h"

#include "Artwork.h"
#include "Document.h"
#include "DocumentHistory.h"

#include <QKeySequence>
#include <QListView>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("История");
} // namespace

frmHistory::frmHistory(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(Title);
    // The line above the first step: the document as it was opened, created or emptied.
    m_history =
        new DocumentHistory(QStringLiteral("Исходное состояние"), Artwork::saveGlyph(), this);
    UndoView = new QListView(this);
    UndoView->setObjectName(QStringLiteral("UndoView"));
    UndoView->setModel(m_history);
    UndoView->setSelectionMode(QAbstractItemView::SingleSelection);
    UndoView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(UndoView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& chosen) {
                // Acts only on a real choice: not while showCurrent sets the line, not when the
                // current line is lost, and not for the step the document is already at.
                if (!m_showing && chosen.isValid() && chosen.row() != m_history->currentRow()) {
                    m_history->choose(chosen.row());
                }
            });
    connect(m_history, &DocumentHistory::shownChanged, this, &frmHistory::showCurrent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(UndoView);
    // The document's own window has the same keys, but it has not the focus while this one has.
    const auto key = [this](const QKeySequence& sequence, void (Document::*move)()) {
        // The document is looked up at each press, so the keys follow setDocument and do nothing
        // while none is set.
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this, move] {
            if (Document* document = m_history->document()) {
                (document->*move)();
            }
        });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &Document::undo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &Document::redo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &Document::redo);
    resize(260, 320);
}

void frmHistory::setDocument(Document* document, const QString& owner) {
    setWindowTitle(document && !owner.isEmpty() ? Title + QStringLiteral(" — ") + owner : Title);
    m_history->setDocument(document);
}

void frmHistory::showCurrent() {
    const Document* document = m_history->document();
    const bool locked = document && document->isLocked();
    UndoView->setEnabled(!locked);
    UndoView->setToolTip(locked ? document->lockReason() : QString());
    const QModelIndex current = m_history->index(m_history->currentRow(), 0);
    // setCurrentIndex emits currentChanged before it returns, so the flag must be up around the
    // call and down again straight after it.
    m_showing = true;
    UndoView->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    m_showing = false;
}
