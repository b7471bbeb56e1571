#include "CellGrid.h"

#include "DragScope.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {
constexpr int NarrowColumn = 6; // pixels; narrower columns are drawn without their line
} // namespace

// Mouse tracking is needed for `mouseMoved` to arrive with no button held; without it Qt sends
// moves only during a press.
CellGrid::CellGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bars count whole columns and rows, not pixels, so a step of 1 moves the grid by one
    // line.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // As fast as a hand expects a selection to run on while the pointer waits beyond the edge.
    m_dragTimer = new QTimer(this);
    m_dragTimer->setInterval(50);
    connect(m_dragTimer, &QTimer::timeout, this, &CellGrid::dragOnBeyondEdge);
}

// The source is not owned. The pointer is read again at each paint and tooltip, so it must stay
// valid until another source or null replaces it. With null, cells show only their colours and
// lines.
void CellGrid::setSource(const CellSource* source) {
    m_source = source;
    updateAll();
}

void CellGrid::setColors(const Colors& colors) {
    m_colors = colors;
    updateAll();
}

// Drops the pinned column first, because the sizes it was chosen for no longer hold, then clamps
// the cursor and refits the bars to the new lines. It emits no `selectionChanged`, even when
// clamping moves the current cell.
void CellGrid::relayout() {
    m_pinnedLeftCol = -1;
    clampCursor();
    updateScrollBars();
    updateAll();
}

void CellGrid::setRows(int rows) {
    m_geometry.rows.setCount(rows);
    relayout();
}

void CellGrid::setCols(int cols) {
    m_geometry.cols.setCount(cols);
    relayout();
}

void CellGrid::setFixedRows(int rows) {
    m_geometry.rows.setFixedCount(rows);
    relayout();
}

void CellGrid::setFixedCols(int cols) {
    m_geometry.cols.setFixedCount(cols);
    relayout();
}

void CellGrid::setColWidth(int col, int pixels) {
    if (col >= 0 && col < Cols()) {
        m_geometry.cols.setSize(col, pixels);
        relayout();
    }
}

void CellGrid::setRowHeight(int row, int pixels) {
    if (row >= 0 && row < Rows()) {
        m_geometry.rows.setSize(row, pixels);
        relayout();
    }
}

// The default size is set along with the existing columns so that columns appended by a later
// `setCols()` get the same width.
void CellGrid::setColWidthsFrom(int from, int pixels) {
    m_geometry.cols.setDefaultSize(pixels);
    m_geometry.cols.setSizesFrom(from, pixels);
    relayout();
}

void CellGrid::setRowHeightsFrom(int from, int pixels) {
    m_geometry.rows.setDefaultSize(pixels);
    m_geometry.rows.setSizesFrom(from, pixels);
    relayout();
}

void CellGrid::setRow(int row) {
    setSelection(row, m_col, row, m_col);
}

void CellGrid::setCol(int col) {
    setSelection(m_row, col, m_row, col);
}

// Takes the four values as they come and lets `clampCursor()` pull them inside. The signal is
// emitted last, so receivers read the clamped cell, and it is emitted even if nothing changed.
void CellGrid::setSelection(int row, int col, int rowSel, int colSel) {
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    clampCursor();
    updateAll();
    emit selectionChanged();
}

// Moves only the far end of the selection; the current cell stays as the anchor. The early return
// spares a repaint and a signal for each mouse move inside the same cell during a drag.
void CellGrid::setCorner(int rowSel, int colSel) {
    if (rowSel == m_rowSel && colSel == m_colSel) {
        return;
    }
    m_rowSel = rowSel;
    m_colSel = colSel;
    clampCursor();
    updateAll();
    emit selectionChanged();
}

// The current cell and the corner always name cells of the grid when there are any; a grid
// without scrollable lines keeps them at the first line after the fixed ones.
void CellGrid::clampCursor() {
    // The upper bound is never below the lower one, as `std::clamp` requires. With 10 rows and 1
    // fixed the range is 1 to 9, so 12 becomes 9 and 0 becomes 1. With 1 row and 1 fixed it is 1
    // to 1, a line that does not exist yet.
    const auto clampTo = [](int v, const GridAxis& axis) {
        return std::clamp(v, axis.fixedCount(), std::max(axis.fixedCount(), axis.count() - 1));
    };
    m_row = clampTo(m_row, m_geometry.rows);
    m_rowSel = clampTo(m_rowSel, m_geometry.rows);
    m_col = clampTo(m_col, m_geometry.cols);
    m_colSel = clampTo(m_colSel, m_geometry.cols);
}

void CellGrid::setLeftCol(int col) {
    // A column the remaining room would show anyway may still be put first (the track shows its
    // newest effect so): the scroll bar then reaches it too, so the columns before it are one
    // scroll away and the bar shows that they are there.
    m_geometry.cols.setFirst(col);
    // Read back from the axis, so the pin holds the column the axis really took. The room's width
    // must be stored before `updateScrollBars()` runs, or that call would see a changed width and
    // drop the pin at once.
    m_pinnedLeftCol = m_geometry.cols.first();
    m_pinnedRoom = viewport()->width();
    updateScrollBars();
    horizontalScrollBar()->setValue(m_pinnedLeftCol - FixedCols());
    // `updateScrollBars()` has set the first column from the bar's earlier value, so the pinned
    // one is applied again. Example: with 1 fixed column and a natural limit of 12, pinning column
    // 15 widens the bar's range from 0..11 to 0..14 and sets its value to 14.
    m_geometry.cols.setFirst(m_pinnedLeftCol);
    updateAll();
}

// Rows have no pin: the bar limits the value to its own range, and the next `updateScrollBars()`
// takes the top row from the bar again.
void CellGrid::setTopRow(int row) {
    verticalScrollBar()->setValue(row - FixedRows());
    m_geometry.rows.setFirst(row);
    updateAll();
}

// Fits range and page step to the viewport, then reads the first lines back from the bars, since
// narrowing a range can lower a bar's value. The bars start at 0 for the first line after the
// fixed ones, hence the fixed count subtracted here and added back at the end.
void CellGrid::updateScrollBars() {
    const QSize room = viewport()->size();
    const GridAxis& cols = m_geometry.cols;
    const GridAxis& rows = m_geometry.rows;
    if (room.width() != m_pinnedRoom) {
        // Wider or narrower, the grid shows its columns as the room now allows.
        m_pinnedLeftCol = -1;
    }
    // A pinned column can lie beyond the last one the room calls for, so the larger of the two
    // sets the range; -1 for no pin never wins.
    const int lastFirst = std::max(cols.maxFirst(room.width()), m_pinnedLeftCol);
    horizontalScrollBar()->setRange(0, lastFirst - cols.fixedCount());
    // A page is the number of columns in view: first 3 and last visible 9 give 7. It is held at 1
    // or more so that paging moves even when no whole column fits. PgUp and PgDn use this value
    // too.
    horizontalScrollBar()->setPageStep(
        std::max(1, cols.lastVisible(room.width()) - cols.first() + 1));
    verticalScrollBar()->setRange(0, rows.maxFirst(room.height()) - rows.fixedCount());
    verticalScrollBar()->setPageStep(
        std::max(1, rows.lastVisible(room.height()) - rows.first() + 1));
    m_geometry.cols.setFirst(cols.fixedCount() + horizontalScrollBar()->value());
    m_geometry.rows.setFirst(rows.fixedCount() + verticalScrollBar()->value());
}

bool CellGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const GridGeometry::Cell cell = cellAt(help->pos());
        const QString tip =
            m_source && cell.valid() ? m_source->toolTip(cell.row, cell.col) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Giving the cell's rectangle makes Qt hide the tip once the pointer leaves the cell,
            // so the next cell can show its own.
            QToolTip::showText(help->globalPos(), tip, viewport(),
                               m_geometry.cellRect(cell.row, cell.col));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Called by Qt when a bar's value changes. The pixel deltas are ignored because the bars count
// lines, and the whole viewport is repainted because the fixed lines must stay put while the rest
// moves.
void CellGrid::scrollContentsBy(int, int) {
    m_geometry.cols.setFirst(FixedCols() + horizontalScrollBar()->value());
    m_geometry.rows.setFirst(FixedRows() + verticalScrollBar()->value());
    updateAll();
}

void CellGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Each axis is moved only if its first line has to change. Calling `setLeftCol()` regardless would
// pin a column that was already in place.
void CellGrid::scrollToShow(int row, int col) {
    const QSize room = viewport()->size();
    const int left = m_geometry.cols.firstToShow(col, room.width());
    if (left != LeftCol()) {
        setLeftCol(left);
    }
    const int top = m_geometry.rows.firstToShow(row, room.height());
    if (top != TopRow()) {
        setTopRow(top);
    }
}

void CellGrid::updateCell(int row, int col) {
    updateCells(row, col, row, col);
}

// The corners may come in either order and may lie outside the grid: rows 5 and 3 with columns -1
// and 2 repaint rows 3 to 5, columns 0 to 2. An empty grid returns early, as its clamp range would
// be 0 to -1.
void CellGrid::updateCells(int row1, int col1, int row2, int col2) {
    if (Rows() == 0 || Cols() == 0) {
        return;
    }
    const int r1 = std::clamp(std::min(row1, row2), 0, Rows() - 1);
    const int r2 = std::clamp(std::max(row1, row2), 0, Rows() - 1);
    const int c1 = std::clamp(std::min(col1, col2), 0, Cols() - 1);
    const int c2 = std::clamp(std::max(col1, col2), 0, Cols() - 1);
    const QRect area = m_geometry.cellRect(r1, c1).united(m_geometry.cellRect(r2, c2));
    viewport()->update(area.intersected(viewport()->rect()));
}

void CellGrid::updateAll() {
    viewport()->update();
}

QSize CellGrid::sizeHint() const {
    return QSize(320, 200);
}

// The corner may lie on either side of the current cell, so each axis is compared with the lower
// and higher of the two: current row 7 with corner row 4 covers rows 4 to 7.
bool CellGrid::isSelected(int row, int col) const {
    return row >= std::min(m_row, m_rowSel) && row <= std::max(m_row, m_rowSel) &&
           col >= std::min(m_col, m_colSel) && col <= std::max(m_col, m_colSel);
}

void CellGrid::paintCell(QPainter& p, int row, int col, bool withText) const {
    const QRect r = m_geometry.cellRect(row, col);
    const bool fixed = row < FixedRows() || col < FixedCols();
    // The current cell keeps its own colour, so that what is drawn there stays visible.
    const bool highlighted = !fixed && isSelected(row, col) && !(row == m_row && col == m_col);
    const bool tinted = highlighted && m_colors.selectionTint;
    QColor back;
    QColor ink;
    if (highlighted && !tinted) {
        back = m_colors.selectionBackground.value_or(palette().color(QPalette::Highlight));
        ink = m_colors.selectionText.value_or(palette().color(QPalette::HighlightedText));
    } else {
        const std::optional<QColor> own =
            m_source ? m_source->background(row, col) : std::optional<QColor>();
        if (own) {
            back = *own;
        } else if (fixed) {
            back = m_colors.fixedBackground.value_or(palette().color(QPalette::Button));
        } else {
            back = palette().color(QPalette::Base);
        }
        ink = fixed ? m_colors.fixedText : m_colors.text;
    }
    p.fillRect(r, back);
    if (m_source && (!highlighted || tinted)) {
        m_source->paintBehind(p, r, row, col);
    }
    if (tinted) {
        p.fillRect(r, *m_colors.selectionTint);
        ink = m_colors.selectionText.value_or(palette().color(QPalette::HighlightedText));
    }
    p.setPen(m_colors.lines);
    // Columns a few pixels wide would show their lines more than their colours.
    if (r.width() >= NarrowColumn || fixed) {
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.drawLine(r.bottomLeft(), r.bottomRight());
    if (m_source && withText) {
        paintText(p, r, row, col, ink, int(m_source->alignment(row, col)));
    }
    if (!fixed && row == m_row && col == m_col) {
        p.setPen(QPen(m_colors.lines.darker(200), 1, Qt::DotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void CellGrid::paintText(QPainter& p, const QRect& r, int row, int col, const QColor& ink,
                         int flags) const {
    const QString text = m_source->text(row, col);
    if (text.isEmpty()) {
        return;
    }
    p.save();
    if (const std::optional<QFont> own = m_source->font(row, col)) {
        p.setFont(*own);
    }
    p.setPen(ink);
    p.drawText(r.adjusted(2, 1, -2, -1), flags, text);
    p.restore();
}

void CellGrid::paintSpanningTexts(QPainter& p, int lastCol) const {
    if (!m_source) {
        return;
    }
    const GridAxis& cols = m_geometry.cols;
    for (int r = 0; r < FixedRows() && r < Rows(); ++r) {
        for (int c = cols.first(); c <= lastCol; ++c) {
            const int span = m_source->textSpan(r, c);
            if (span > 1) {
                QRect room = m_geometry.cellRect(r, c);
                room.setRight(room.left() + cols.start(std::min(Cols(), c + span)) - cols.start(c) -
                              1);
                paintText(p, room, r, c, m_colors.fixedText,
                          int(m_source->alignment(r, c)) | Qt::TextDontClip);
            }
        }
    }
}

void CellGrid::setMarkedCol(int col) {
    if (col == m_markedCol) {
        return;
    }
    const int old = m_markedCol;
    m_markedCol = col;
    for (int c : {old, col}) {
        if (c >= 0) {
            updateCells(0, c, Rows() - 1, c);
        }
    }
}

void CellGrid::paintMarkedCol(QPainter& p) const {
    if (m_markedCol < FixedCols() || m_markedCol >= Cols() || Rows() == 0) {
        return;
    }
    const QRect top = m_geometry.cellRect(0, m_markedCol);
    const QRect bottom = m_geometry.cellRect(Rows() - 1, m_markedCol);
    p.setPen(QPen(QColor(255, 140, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(top.united(bottom).adjusted(1, 1, -1, -1));
}

void CellGrid::paintSelectionFrame(QPainter& p) const {
    const bool single = m_row == m_rowSel && m_col == m_colSel;
    if (!m_colors.selectionTint || single || m_row < FixedRows() || m_col < FixedCols()) {
        return;
    }
    const QRect first = m_geometry.cellRect(std::min(m_row, m_rowSel), std::min(m_col, m_colSel));
    const QRect last = m_geometry.cellRect(std::max(m_row, m_rowSel), std::max(m_col, m_colSel));
    QColor edge = *m_colors.selectionTint;
    edge.setAlpha(255);
    p.setPen(QPen(edge, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(first.united(last).adjusted(1, 1, -1, -1));
}

void CellGrid::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRect dirty = event->rect();
    p.fillRect(dirty, m_colors.empty.value_or(palette().color(QPalette::Base)));
    const QSize room = viewport()->size();
    const GridAxis& rows = m_geometry.rows;
    const GridAxis& cols = m_geometry.cols;
    const int lastRow = rows.lastVisible(room.height());
    const int lastCol = cols.lastVisible(room.width());
    // Scrolled cells first, then the fixed lines over them.
    p.save();
    p.setClipRect(QRect(cols.fixedExtent(), rows.fixedExtent(), room.width(), room.height()));
    for (int r = rows.first(); r <= lastRow; ++r) {
        for (int c = cols.first(); c <= lastCol; ++c) {
            if (m_geometry.cellRect(r, c).intersects(dirty)) {
                paintCell(p, r, c);
            }
        }
    }
    paintSelectionFrame(p);
    p.restore();
    p.save();
    p.setClipRect(QRect(cols.fixedExtent(), 0, room.width(), room.height()));
    for (int r = 0; r < rows.fixedCount() && r < Rows(); ++r) {
        for (int c = cols.first(); c <= lastCol; ++c) {
            paintCell(p, r, c, !m_source || m_source->textSpan(r, c) == 1);
        }
    }
    paintSpanningTexts(p, lastCol);
    paintMarkedCol(p);
    p.restore();
    for (int c = 0; c < cols.fixedCount() && c < Cols(); ++c) {
        for (int r = rows.first(); r <= lastRow; ++r) {
            paintCell(p, r, c);
        }
        for (int r = 0; r < rows.fixedCount() && r < Rows(); ++r) {
            paintCell(p, r, c);
        }
    }
}

// The selection changes before `mousePressed` is emitted, so a receiver sees the new state. Only a
// left press on a scrollable cell starts a drag; a press on the fixed lines selects what they
// head. The signal carries -1 for a row or column beyond the cells.
void CellGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const GridGeometry::Cell cell = cellAt(event->position().toPoint());
    const bool extend = m_rangeSelection && (event->modifiers() & Qt::ShiftModifier);
    if (cell.valid() && cell.row >= FixedRows() && cell.col >= FixedCols()) {
        if (extend) {
            setCorner(cell.row, cell.col);
        } else {
            setSelection(cell.row, cell.col, cell.row, cell.col);
        }
        m_dragging = event->button() == Qt::LeftButton;
    } else if (m_rangeSelection && event->button() == Qt::LeftButton) {
        selectHeaded(cell, extend);
    }
    emit mousePressed(event->button(), event->modifiers(), cell.row, cell.col);
}

// The second press of a quick pair is a press of its own: three quick clicks are three.
void CellGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    const GridGeometry::Cell cell = cellAt(event->position().toPoint());
    emit doubleClicked(cell.row, cell.col);
}

void CellGrid::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    m_dragTimer->stop();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Returns false and selects nothing when there are no scrollable cells or the press lies beyond
// the cells. The current cell goes to the start of the headed lines and the corner to their end.
// With Shift the current line stays the anchor: current row 3 and a Shift+press on row 6's header
// select rows 3 to 6.
bool CellGrid::selectHeaded(const GridGeometry::Cell& cell, bool extend) {
    const int lastRow = Rows() - 1;
    const int lastCol = Cols() - 1;
    if (lastRow < FixedRows() || lastCol < FixedCols() || cell.row < 0 || cell.col < 0) {
        return false;
    }
    const bool inFixedRow = cell.row < FixedRows();
    const bool inFixedCol = cell.col < FixedCols();
    if (inFixedRow && inFixedCol) {
        setSelection(FixedRows(), FixedCols(), lastRow, lastCol);
    } else if (inFixedCol) {
        setSelection(extend ? m_row : cell.row, FixedCols(), cell.row, lastCol);
    } else if (inFixedRow) {
        setSelection(FixedRows(), extend ? m_col : cell.col, lastRow, cell.col);
    } else {
        return false;
    }
    return true;
}

void CellGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        dragCornerTo(pos);
        // The scrollable part of the viewport. Inside it mouse moves alone carry the drag; outside
        // it the timer has to, since a resting pointer sends no moves. A running timer is left
        // alone, as restarting it on each move would put off its next tick.
        const QRect cells(QPoint(m_geometry.cols.fixedExtent(), m_geometry.rows.fixedExtent()),
                          viewport()->rect().bottomRight());
        if (cells.contains(pos)) {
            m_dragTimer->stop();
        } else if (!m_dragTimer->isActive()) {
            m_dragTimer->start();
        }
    } else {
        // Ends a drag whose release never reached the grid: a move without the left button shows
        // that it is over.
        m_dragging = false;
        m_dragTimer->stop();
    }
    const GridGeometry::Cell cell = cellAt(pos);
    emit mouseMoved(event->buttons(), event->modifiers(), cell.row, cell.col);
}

void CellGrid::dragOnBeyondEdge() {
    if (!m_dragging) {
        m_dragTimer->stop();
        return;
    }
    const QSize room = viewport()->size();
    // Direction along one axis. In a room 300 wide with 40 of fixed columns, x = 310 gives 1, x =
    // 20 gives -1 and x = 150 gives 0.
    const auto step = [](int pos, int fixedExtent, int size) {
        return pos >= size ? 1 : pos < fixedExtent ? -1 : 0;
    };
    const int dc = step(m_dragPos.x(), m_geometry.cols.fixedExtent(), room.width());
    const int dr = step(m_dragPos.y(), m_geometry.rows.fixedExtent(), room.height());
    if (dc != 0 || dr != 0) {
        setCorner(m_rowSel + dr, m_colSel + dc);
        // Uses the members, not the sums above, because `setCorner()` has clamped them at the
        // grid's last or first scrollable line.
        scrollToShow(m_rowSel, m_colSel);
    }
}

// Keeps the pointer's place for the timer, then settles row and column separately, so the pointer
// can be beyond an edge on one axis and over a cell on the other.
void CellGrid::dragCornerTo(QPoint pos) {
    m_dragPos = pos;
    const GridGeometry::Cell cell = cellAt(pos);
    // Beyond an edge the corner follows the pointer's line or column and the grid scrolls on.
    const QSize room = viewport()->size();
    int row = cell.row;
    int col = cell.col;
    if (pos.x() >= room.width()) {
        // One column past the last visible one, so that scrolling to it moves the grid: last
        // visible 8 gives 9, or 8 if that is the grid's last.
        col = std::min(Cols() - 1, m_geometry.cols.lastVisible(room.width()) + 1);
    } else if (pos.x() < m_geometry.cols.fixedExtent()) {
        col = std::max(FixedCols(), LeftCol() - 1);
    } else if (col < 0) {
        // Within the viewport but past the last column, where the hit test gives -1: the drag
        // reaches the last column.
        col = Cols() - 1;
    }
    if (pos.y() >= room.height()) {
        row = std::min(Rows() - 1, m_geometry.rows.lastVisible(room.height()) + 1);
    } else if (pos.y() < m_geometry.rows.fixedExtent()) {
        row = std::max(FixedRows(), TopRow() - 1);
    } else if (row < 0) {
        row = Rows() - 1;
    }
    setCorner(row, col);
    scrollToShow(row, col);
}

void CellGrid::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel turns 120 eighths of a degree a notch; a touchpad less at a time.
        m_wheelZoom += event->angleDelta().y();
        const int steps = m_wheelZoom / 120;
        m_wheelZoom -= steps * 120;
        if (steps != 0) {
            emit zoomWanted(steps);
        }
        event->accept();
        return;
    }
    // A grid one screen high scrolls its columns with the plain wheel, as long rows are what it
    // holds.
    if (verticalScrollBar()->maximum() == 0) {
        QApplication::sendEvent(horizontalScrollBar(), event);
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// Changes `row` and `col` in place without checking them against the grid; the caller's clamp does
// that. Left on the first scrollable column thus asks for a fixed one and ends up where it began.
bool CellGrid::keyTarget(const QKeyEvent* event, int& row, int& col) const {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A grid whose rows are all in view pages along its columns, as its wheel scrolls them.
    const bool pageColumns = verticalScrollBar()->maximum() == 0;
    switch (event->key()) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Home:
        col = FixedCols();
        row = ctrl ? FixedRows() : row;
        break;
    case Qt::Key_End:
        col = Cols() - 1;
        row = ctrl ? Rows() - 1 : row;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int sign = event->key() == Qt::Key_PageDown ? 1 : -1;
        if (pageColumns) {
            col += sign * horizontalScrollBar()->pageStep();
        } else {
            row += sign * verticalScrollBar()->pageStep();
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

// With Shift the move starts from the corner and leaves the current cell alone, whether or not
// range selection is on. Keys that are no move go to the base class. Scrolling follows the
// members, which hold the clamped target.
void CellGrid::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    int row = extend ? m_rowSel : m_row;
    int col = extend ? m_colSel : m_col;
    if (!keyTarget(event, row, col)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (extend) {
        setCorner(row, col);
        scrollToShow(m_rowSel, m_colSel);
    } else {
        setSelection(row, col, row, col);
        scrollToShow(m_row, m_col);
    }
}

void CellGrid::dragEnterEvent(QDragEnterEvent* event) {
    const DragScope drag;
    const GridGeometry::Cell cell = cellAt(event->position().toPoint());
    // Ignored before the signal, not after, so that an acceptance given by a directly connected
    // receiver stands.
    event->ignore();
    emit dragEntered(event, cell.row, cell.col);
}

void CellGrid::dragMoveEvent(QDragMoveEvent* event) {
    const DragScope drag;
    const GridGeometry::Cell cell = cellAt(event->position().toPoint());
    event->ignore();
    emit dragMoved(event, cell.row, cell.col);
}

// The drop is ignored first as well, so it counts as taken only if a receiver accepts it during
// the emit.
void CellGrid::dropEvent(QDropEvent* event) {
    const DragScope drag;
    const GridGeometry::Cell cell = cellAt(event->position().toPoint());
    event->ignore();
    emit dropped(event, cell.row, cell.col);
}
