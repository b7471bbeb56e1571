#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QPointer>
#include <QString>

class Document;

// The history of one document as a list: a first line for the data as it was opened, created or
// emptied, then one line per step by its name, the saved state marked with the save picture. The
// current row is the document's current state; choosing a row asks the document to go there, which
// it refuses while locked.
class DocumentHistory : public QAbstractListModel {
    Q_OBJECT
public:
    DocumentHistory(const QString& emptyLabel, const QIcon& cleanIcon, QObject* parent = nullptr);

    // The document shown; nullptr shows nothing.
    void setDocument(Document* document);
    Document* document() const { return m_document; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The row of the document's current state; -1 without a document.
    int currentRow() const;
    // Takes the document to the state of `row`; false when it refused.
    bool choose(int row);

signals:
    // The rows, the current row or the lock changed.
    void shownChanged();

private:
    void refresh();

    QString m_emptyLabel;
    QIcon m_cleanIcon;
    QPointer<Document> m_document;
};
