#include "frmHistory.h"

#include "Artwork.h"
#include "Document.h"
#include "DocumentHistory.h"

#include <QKeyEvent>
#include <QListView>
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
                if (!m_showing && chosen.isValid() && chosen.row() != m_history->currentRow()) {
                    m_history->choose(chosen.row());
                }
            });
    connect(m_history, &DocumentHistory::shownChanged, this, &frmHistory::showCurrent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(UndoView);
    // The main window's undo and redo hold the same keys, and a tool window of the main window
    // counts as part of it for its shortcuts: two shortcuts of one key would be ambiguous and do
    // nothing. The keys are taken here before any shortcut, for the document this window shows.
    installEventFilter(this);
    UndoView->installEventFilter(this);
    resize(260, 320);
}

void (Document::*frmHistory::moveOfKey(const QKeyEvent& key))() {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        return &Document::undo;
    }
    if ((key.key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
        (key.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        return &Document::redo;
    }
    return nullptr;
}

bool frmHistory::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const auto move = moveOfKey(*key);
    if (!move) {
        return QWidget::eventFilter(watched, event);
    }
    // Accepted as an override, the key comes back as a key press instead of a shortcut.
    key->accept();
    if (event->type() == QEvent::KeyPress) {
        if (Document* document = m_history->document()) {
            (document->*move)();
        }
    }
    return true;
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
