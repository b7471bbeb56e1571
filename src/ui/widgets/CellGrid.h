#pragma once

#include "GridGeometry.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

class QDragEnterEvent;
class QPainter;
class QDragMoveEvent;
class QDropEvent;

// A colour written as 0x00BBGGRR, red in the low byte.
inline QColor bgrColor(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// What the grid shows in a cell. The grid keeps no cell contents of its own: it asks the source
// for the cells it is about to paint, so a grid of 16 x 32000 cells costs nothing until seen.
class CellSource {
public:
    virtual ~CellSource() = default;
    // No colour means the grid's own: button face for fixed cells, the base colour otherwise.
    virtual std::optional<QColor> background(int row, int col) const {
        (void)row;
        (void)col;
        return std::nullopt;
    }
    virtual QString text(int row, int col) const {
        (void)row;
        (void)col;
        return {};
    }
    virtual Qt::Alignment alignment(int row, int col) const {
        (void)row;
        (void)col;
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
    // No font means the grid's own.
    virtual std::optional<QFont> font(int row, int col) const {
        (void)row;
        (void)col;
        return std::nullopt;
    }
    // Shown when the pointer rests over the cell; none when empty.
    virtual QString toolTip(int row, int col) const {
        (void)row;
        (void)col;
        return {};
    }
    // Columns the cell's text may run over, its own included: a text that spans more than its
    // column is drawn over the columns after it (fixed rows only).
    virtual int textSpan(int row, int col) const {
        (void)row;
        (void)col;
        return 1;
    }
    // Drawn over the cell's background and under its lines and text.
    virtual void paintBehind(QPainter& p, const QRect& cell, int row, int col) const {
        (void)p;
        (void)cell;
        (void)row;
        (void)col;
    }
};

// A grid of cells in rows and columns with fixed leading rows and columns, a current cell
// (`Row`, `Col`) and a selection spanning from it to (`RowSel`, `ColSel`), in either order.
// Sizes are pixels. It paints only the visible cells, straight from its `CellSource`.
//
// Mouse: a press of any button on a scrollable cell makes that cell current (collapsing the
// selection) before `mousePressed` is emitted; moving with the left button held drags the
// selection corner, and held beyond an edge the grid keeps scrolling and dragging. A quick second
// press is a press like the first, not a lost double-click. `mouseMoved` is emitted on every
// movement over the grid, dragging or not. With range selection on, Shift+press moves only the
// corner, and a press on the fixed lines selects what they head: the top-left corner every cell,
// a fixed column's cell its row, a fixed row's cell its column (with Shift, from the current
// cell's line to that one).
//
// Keys: the arrows, Home and End (first and last column), Ctrl+Home and Ctrl+End (first and last
// cell), PgUp and PgDn (a screen back or on, along the columns when every row is in view) move the
// current cell; with Shift they move the corner instead.
//
// Drag and drop: the viewport always takes drag events, and the grid hands each one on as
// `dragEntered`, `dragMoved` or `dropped` with the event and the cell under it (-1 beyond the
// cells). The events arrive ignored, so nothing can be dropped unless a receiver accepts them
// (acceptProposedAction) in a directly connected slot. Tests send synthetic events to
// `viewport()`.
class CellGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Colors {
        QColor text = Qt::black;
        QColor fixedText = Qt::black;
        std::optional<QColor> fixedBackground;     // none: the palette's button face
        std::optional<QColor> selectionBackground; // none: the palette's highlight
        std::optional<QColor> selectionText;       // none: the palette's highlighted text
        // A translucent colour laid over the selected cells' own backgrounds, with a frame
        // around the block, so that what they hold stays readable; none: the opaque highlight.
        std::optional<QColor> selectionTint;
        QColor lines = QColor(192, 192, 192);
        std::optional<QColor> empty; // beyond the last cell; none: the palette's base
    };

    explicit CellGrid(QWidget* parent = nullptr);

    void setSource(const CellSource* source);
    const CellSource* source() const { return m_source; }
    void setColors(const Colors& colors);
    const Colors& colors() const { return m_colors; }

    int Rows() const { return m_geometry.rows.count(); }
    int Cols() const { return m_geometry.cols.count(); }
    // Growing or shrinking adds or drops lines at the end; the current cell and the selection
    // are pulled inside what remains.
    void setRows(int rows);
    void setCols(int cols);
    int FixedRows() const { return m_geometry.rows.fixedCount(); }
    int FixedCols() const { return m_geometry.cols.fixedCount(); }
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    int colWidth(int col) const { return m_geometry.cols.size(col); }
    int rowHeight(int row) const { return m_geometry.rows.size(row); }
    void setColWidth(int col, int pixels);
    void setRowHeight(int row, int pixels);
    // Width of every column from `from` on, and of columns added later.
    void setColWidthsFrom(int from, int pixels);
    // Height of every row from `from` on, and of rows added later.
    void setRowHeightsFrom(int from, int pixels);

    // The current cell. Setting either makes that cell current and collapses the selection.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void setRow(int row);
    void setCol(int col);
    // The opposite corner of the selection.
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    // Makes (row, col) current and spans the selection to (rowSel, colSel).
    void setSelection(int row, int col, int rowSel, int colSel);

    // Scrolls the least that brings the cell (row, col) whole into the view.
    void scrollToShow(int row, int col);

    int LeftCol() const { return m_geometry.cols.first(); }
    void setLeftCol(int col);
    int TopRow() const { return m_geometry.rows.first(); }
    void setTopRow(int row);

    // Shift+press and presses on the fixed lines select ranges (see above); off by default.
    void setRangeSelection(bool on) { m_rangeSelection = on; }

    // A column shown with a coloured frame over all its lines (a player's position); -1 for none.
    int markedCol() const { return m_markedCol; }
    void setMarkedCol(int col);

    const GridGeometry& geometryOfCells() const { return m_geometry; }
    // The cell under a viewport point (row or column -1 beyond the cells).
    GridGeometry::Cell cellAt(QPoint viewportPos) const { return m_geometry.cellAt(viewportPos); }

    // Repaints one cell or a block of cells, where visible, after their contents changed.
    void updateCell(int row, int col);
    void updateCells(int row1, int col1, int row2, int col2);
    void updateAll();

    QSize sizeHint() const override;

public slots:
    // One step of the drag beyond an edge: the corner moves one line on and the grid scrolls
    // with it. Runs from a timer while the pointer stays outside with the button held.
    void dragOnBeyondEdge();

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int row, int col);
    void selectionChanged();
    // The second press of a quick pair, after the press it also is.
    void doubleClicked(int row, int col);
    // Ctrl with the wheel: steps > 0 turned away from the user.
    void zoomWanted(int steps);
    void dragEntered(QDragEnterEvent* event, int row, int col);
    void dragMoved(QDragMoveEvent* event, int row, int col);
    void dropped(QDropEvent* event, int row, int col);

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void clampCursor();
    void relayout(); // after the lines or their sizes changed
    void updateScrollBars();
    void setCorner(int rowSel, int colSel);
    bool selectHeaded(const GridGeometry::Cell& cell, bool extend);
    void dragCornerTo(QPoint viewportPos);
    // Where a key moves (row, col) to; false for a key that is not a move.
    bool keyTarget(const QKeyEvent* event, int& row, int& col) const;
    void paintCell(class QPainter& p, int row, int col, bool withText = true) const;
    void paintText(QPainter& p, const QRect& r, int row, int col, const QColor& ink,
                   int flags) const;
    // The fixed rows' texts that run over the columns after their own.
    void paintSpanningTexts(QPainter& p, int lastCol) const;
    void paintMarkedCol(QPainter& p) const;
    // The frame around a tinted selection of more than one cell.
    void paintSelectionFrame(QPainter& p) const;
    bool isSelected(int row, int col) const;

    GridGeometry m_geometry;
    const CellSource* m_source = nullptr;
    Colors m_colors;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    bool m_dragging = false;
    bool m_rangeSelection = false;
    QPoint m_dragPos; // the pointer's last place while dragging, in viewport pixels
    class QTimer* m_dragTimer;
    // The column setLeftCol() put first, kept reachable until the lines, their sizes or the
    // room's width (`m_pinnedRoom` then) change.
    int m_pinnedLeftCol = -1;
    int m_pinnedRoom = 0;
    int m_markedCol = -1;
    int m_wheelZoom = 0; // eighths of a degree turned with Ctrl, not yet a step
};
