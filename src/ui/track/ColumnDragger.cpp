#include "ColumnDragger.h"

#include "CellGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The line between two columns where a dragged one would go, in the selection's colour.
class DropLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), palette().color(QPalette::Highlight));
    }
};
} // namespace

ColumnDragger::ColumnDragger(CellGrid& grid, std::function<bool()> blocked,
                             std::function<void(int, int)> moveTo, QObject* parent)
    : QObject(parent), m_grid(grid), m_blocked(std::move(blocked)), m_moveTo(std::move(moveTo)),
      m_line(new DropLine(grid.viewport())) {
    m_line->setObjectName(QStringLiteral("dropLine"));
    m_line->hide();
}

int ColumnDragger::beforeAt(int x) const {
    const int cols = m_grid.Cols();
    if (cols == 0) {
        return 0;
    }
    const GridGeometry& geometry = m_grid.geometryOfCells();
    const QRect last = geometry.cellRect(1, cols - 1);
    if (x > last.right()) {
        return cols;
    }
    const int col = geometry.cols.lineAt(x);
    return col >= 0 ? col : m_grid.LeftCol();
}

void ColumnDragger::showLine(int before) {
    const int cols = m_grid.Cols();
    const GridGeometry& geometry = m_grid.geometryOfCells();
    const int x = before < cols ? geometry.cellRect(1, before).left()
                                : geometry.cellRect(1, cols - 1).right() + 1;
    m_line->setGeometry(x - 1, 0, 3, m_grid.viewport()->height());
    m_line->show();
    m_line->raise();
}

void ColumnDragger::reset() {
    m_from = -1;
    m_dragging = false;
    m_line->hide();
    m_grid.viewport()->unsetCursor();
}

bool ColumnDragger::eventFilter(QObject* watched, QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        reset();
        const GridGeometry::Cell cell = m_grid.cellAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::ShiftModifier) &&
            cell.valid() && cell.col < m_grid.Cols()) {
            m_from = cell.col;
            m_pressAt = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_from < 0 || m_blocked()) {
            break;
        }
        if (!(mouse->buttons() & Qt::LeftButton)) {
            reset();
            break;
        }
        if (!m_dragging && (mouse->position().toPoint() - m_pressAt).manhattanLength() >=
                               QApplication::startDragDistance()) {
            m_dragging = true;
            m_grid.viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (m_dragging) {
            showLine(beforeAt(mouse->position().toPoint().x()));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragging && mouse->button() == Qt::LeftButton && !m_blocked()) {
            const int from = m_from;
            const int before = beforeAt(mouse->position().toPoint().x());
            reset();
            m_moveTo(from, before);
        } else if (mouse->button() == Qt::LeftButton) {
            reset();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
