#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

// The sizes of the lines along one axis of a grid (the columns, or the rows), in pixels: the
// first `fixedCount()` lines stay put, the rest scroll so that line `first()` follows the fixed
// ones. Running totals are rebuilt lazily, so setting the width of 32000 columns one by one
// costs one pass at the next lookup.
class GridAxis {
public:
    explicit GridAxis(int defaultSize = 16) : m_defaultSize(defaultSize) {}

    int count() const { return static_cast<int>(m_sizes.size()); }
    // Lines added at the end get the default size; the sizes of the lines that remain are kept.
    void setCount(int count);
    int fixedCount() const { return m_fixed; }
    void setFixedCount(int fixed);
    int defaultSize() const { return m_defaultSize; }
    void setDefaultSize(int size) { m_defaultSize = size; }

    int size(int line) const { return m_sizes[static_cast<size_t>(line)]; }
    void setSize(int line, int size);
    // Gives every line from `from` to the end one size, in one pass.
    void setSizesFrom(int from, int size);

    // Offset of a line's leading edge from the leading edge of line 0, as if nothing scrolled.
    int start(int line) const;
    int total() const { return start(count()); }
    // Extent of the fixed lines.
    int fixedExtent() const { return start(m_fixed); }

    // The first scrollable line shown after the fixed ones (LeftCol / TopRow).
    int first() const { return m_first; }
    // Clamped to the scrollable lines; with none, it stays at the fixed count.
    void setFirst(int line);
    // The largest useful first line: the one from which the remaining lines just fit into
    // `viewport` pixels (the last line then sits at the far edge).
    int maxFirst(int viewport) const;

    // Viewport pixel of a line's leading edge; scrollable lines before first() lie under the fixed
    // ones (their position is less than fixedExtent()).
    int position(int line) const;
    // The line under a viewport pixel, or -1 beyond the last line or before the first.
    int lineAt(int pixel) const;
    // The first line that shows `line` whole in `viewport` pixels with the least scrolling (or
    // as much as the room allows); first() for a fixed line or one out of range.
    int firstToShow(int line, int viewport) const;
    // The last line at least partly visible in `viewport` pixels, or first() - 1 when none is.
    int lastVisible(int viewport) const;

private:
    int indexOfOffset(int offset) const; // the line whose span holds `offset`, -1 past the end
    void rebuild() const;

    std::vector<int> m_sizes;
    int m_defaultSize;
    int m_fixed = 0;
    int m_first = 0;
    mutable std::vector<int> m_starts; // count() + 1 running totals
    mutable bool m_dirty = true;
};

// Cell <-> pixel of a grid whose rows and columns may each have fixed leading lines.
class GridGeometry {
public:
    GridAxis rows{16};
    GridAxis cols{64};

    // The cell under a viewport point; row or column -1 where the point lies beyond the cells.
    struct Cell {
        int row = -1;
        int col = -1;
        bool valid() const { return row >= 0 && col >= 0; }
        bool operator==(const Cell&) const = default;
    };
    Cell cellAt(QPoint p) const { return {rows.lineAt(p.y()), cols.lineAt(p.x())}; }
    QRect cellRect(int row, int col) const {
        return QRect(cols.position(col), rows.position(row), cols.size(col), rows.size(row));
    }
};
