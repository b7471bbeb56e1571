#include "frmHistory.h"

#include "Artwork.h"

#include <QUndoView>
#include <QVBoxLayout>

frmHistory::frmHistory(QUndoGroup& group, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("История"));
    UndoView = new QUndoView(&group, this);
    UndoView->setObjectName(QStringLiteral("UndoView"));
    // The line above the first step: the document as it was opened, created or emptied.
    UndoView->setEmptyLabel(QStringLiteral("Исходное состояние"));
    UndoView->setCleanIcon(Artwork::saveGlyph());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(UndoView);
    resize(260, 320);
}
