#pragma once

#include <QWidget>

class QUndoGroup;
class QUndoView;

// «История»: the steps of the active document by name, the current one marked and the saved one
// shown with the save picture. A click on a line takes the document back or forward to it.
class frmHistory : public QWidget {
    Q_OBJECT
public:
    explicit frmHistory(QUndoGroup& group, QWidget* parent = nullptr);

    QUndoView* list() const { return UndoView; }

private:
    QUndoView* UndoView; // the steps of the active stack
};
