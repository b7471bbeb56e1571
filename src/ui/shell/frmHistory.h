#pragma once

#include <QWidget>

class Document;
class DocumentHistory;
class QKeyEvent;
class QListView;

// «История»: the steps of the active document by name, the current one marked and the saved one
// shown with the save picture. A click on a line takes the document back or forward to it; while
// the document is locked the list is greyed and says why.
class frmHistory : public QWidget {
    Q_OBJECT
public:
    explicit frmHistory(QWidget* parent = nullptr);

    // The document whose steps are shown, kept by the window named `owner`; nullptr shows none.
    // Ctrl+Z and Ctrl+Y here undo and redo its steps.
    void setDocument(Document* document, const QString& owner = QString());
    QListView* list() const { return UndoView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    // The document move of an undo or redo key, or none for any other key.
    static void (Document::*moveOfKey(const QKeyEvent& key))();

    DocumentHistory* m_history;
    QListView* UndoView;    // the steps of the active document
    bool m_showing = false; // the list is being set to the document's state, not chosen from
};
