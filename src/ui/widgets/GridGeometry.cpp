/*
 * Turns line sizes into running totals, then finds a line's pixel by reading a total and a pixel's
 * line by binary search. Changing sizes only marks the totals stale, and start() rebuilds them.
 * Code that reads m_starts directly must therefore first go through start(), total() or
 * fixedExtent().
 */
#include "GridGeometry.h"

#include <algorithm>

void GridAxis::setCount(int count) {
    m_sizes.resize(static_cast<size_t>(std::max(count, 0)), m_defaultSize);
    m_dirty = true;
    // Fewer lines may leave first() beyond the end, so it is clamped again.
    setFirst(m_first);
}

void GridAxis::setFixedCount(int fixed) {
    m_fixed = std::max(fixed, 0);
    setFirst(m_first);
}

void GridAxis::setSize(int line, int size) {
    m_sizes[static_cast<size_t>(line)] = std::max(size, 0);
    m_dirty = true;
}

void GridAxis::setSizesFrom(int from, int size) {
    std::fill(m_sizes.begin() + std::clamp(from, 0, count()), m_sizes.end(), std::max(size, 0));
    m_dirty = true;
}

void GridAxis::rebuild() const {
    m_starts.resize(m_sizes.size() + 1);
    m_starts[0] = 0;
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        m_starts[i + 1] = m_starts[i] + m_sizes[i];
    }
    m_dirty = false;
}

int GridAxis::start(int line) const {
    if (m_dirty) {
        rebuild();
    }
    return m_starts[static_cast<size_t>(std::clamp(line, 0, count()))];
}

void GridAxis::setFirst(int line) {
    // The fixed count wins over the last line: with 2 lines, both fixed, first() is 2, equal to
    // count(), which names no line. Lookups test for this.
    m_first = std::max(m_fixed, std::min(line, count() - 1));
}

int GridAxis::maxFirst(int viewport) const {
    if (count() <= m_fixed) {
        return m_fixed;
    }
    const int room = viewport - fixedExtent();
    const int need = total() - room; // the first line must start at or after this offset
    const auto begin = m_starts.begin() + m_fixed;
    const int line =
        static_cast<int>(std::lower_bound(begin, m_starts.end() - 1, need) - m_starts.begin());
    return std::clamp(line, m_fixed, count() - 1);
}

int GridAxis::position(int line) const {
    if (line < m_fixed) {
        return start(line);
    }
    return fixedExtent() + start(line) - start(m_first);
}

int GridAxis::indexOfOffset(int offset) const {
    if (offset < 0 || offset >= total()) {
        return -1;
    }
    return static_cast<int>(std::upper_bound(m_starts.begin(), m_starts.end(), offset) -
                            m_starts.begin()) -
           1;
}

int GridAxis::lineAt(int pixel) const {
    if (pixel < 0) {
        return -1;
    }
    const int fixedEnd = fixedExtent();
    if (pixel < fixedEnd) {
        return indexOfOffset(pixel);
    }
    if (m_first >= count()) {
        return -1;
    }
    return indexOfOffset(pixel - fixedEnd + start(m_first));
}

int GridAxis::lastVisible(int viewport) const {
    if (m_first >= count() || viewport <= fixedExtent()) {
        return m_first - 1;
    }
    const int line = lineAt(viewport - 1);
    return line < 0 ? count() - 1 : line;
}

int GridAxis::firstToShow(int line, int viewport) const {
    if (line < m_fixed || line >= count()) {
        return m_first;
    }
    if (line < m_first) {
        return line;
    }
    int first = m_first;
    // Stops at `line` itself, so a line larger than the room is shown from its leading edge.
    while (first < line && fixedExtent() + start(line + 1) - start(first) > viewport) {
        ++first;
    }
    return first;
}
