#include "DocumentHistory.h"

#include "Document.h"

DocumentHistory::DocumentHistory(const QString& emptyLabel, const QIcon& cleanIcon, QObject* parent)
    : QAbstractListModel(parent), m_emptyLabel(emptyLabel), m_cleanIcon(cleanIcon) {}

void DocumentHistory::setDocument(Document* document) {
    if (document == m_document) {
        return;
    }
    if (m_document) {
        disconnect(m_document, nullptr, this, nullptr);
    }
    m_document = document;
    if (document) {
        connect(document, &Document::stepsChanged, this, &DocumentHistory::refresh);
        connect(document, &Document::cleanChanged, this, &DocumentHistory::refresh);
        connect(document, &Document::lockChanged, this, &DocumentHistory::shownChanged);
        // A document that goes away takes its lines with it.
        connect(document, &QObject::destroyed, this, &DocumentHistory::refresh);
    }
    refresh();
}

void DocumentHistory::refresh() {
    // A history holds at most the undo limit's steps: laying it out afresh is cheap.
    beginResetModel();
    endResetModel();
    emit shownChanged();
}

int DocumentHistory::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_document) {
        return 0;
    }
    return m_document->stepCount() + 1;
}

QVariant DocumentHistory::data(const QModelIndex& index, int role) const {
    if (!m_document || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    if (role == Qt::DisplayRole) {
        return row == 0 ? m_emptyLabel : m_document->stepText(row - 1);
    }
    if (role == Qt::DecorationRole && row == m_document->cleanStep()) {
        return m_cleanIcon;
    }
    return {};
}

int DocumentHistory::currentRow() const {
    return m_document ? m_document->currentStep() : -1;
}

bool DocumentHistory::choose(int row) {
    const bool moved = m_document && m_document->goToStep(row);
    if (!moved) {
        // The list shows the state the document is in, not the row that was refused.
        emit shownChanged();
    }
    return moved;
}
