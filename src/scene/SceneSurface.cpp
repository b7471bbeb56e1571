/*
 * Keeps a drawing in a 32-bit image above a fill colour and an optional picture. Replacing either
 * background clears the image and paints it again from the two, so earlier dots and lines are lost
 * and the caller has to redraw them. Dots and lines are clipped to the image and written straight
 * into its pixels; the row shape of a dot is worked out once and reused while the diameter stays
 * the same.
 */
#include "SceneSurface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

SceneSurface::SceneSurface(QSize size, QRgb fill)
    : m_image(size, QImage::Format_RGB32), m_fill(fill) {
    clear();
}

void SceneSurface::setFillColor(QRgb fill) {
    m_fill = fill;
    clear();
}

void SceneSurface::setPicture(const QImage& picture) {
    m_picture = picture;
    clear();
}

void SceneSurface::removePicture() {
    m_picture = QImage();
    clear();
}

void SceneSurface::clear() {
    // The fill goes first, as it must show wherever the picture does not reach.
    m_image.fill(m_fill);
    if (!m_picture.isNull()) {
        QPainter p(&m_image);
        p.drawImage(0, 0, m_picture);
    }
}

void SceneSurface::fillSpan(int y, int x0, int x1, QRgb color) {
    if (y < 0 || y >= m_image.height()) {
        return;
    }
    // x1 is exclusive, so clipping it to the width keeps the last write at width - 1.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_image.width());
    if (x0 >= x1) {
        return;
    }
    QRgb* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    // Format_RGB32 expects the top byte to be 0xFF, so it is forced whatever alpha the caller's
    // colour carries.
    std::fill(line + x0, line + x1, color | 0xFF000000u);
}

// Gives one span per row, with starts counted from the dot's left edge. The reference refers to
// the cache, whose contents change when another diameter is asked for.
const std::vector<SceneSurface::Span>& SceneSurface::spansFor(int diameter) {
    if (diameter != m_spanDiameter) {
        // A pixel belongs to the dot when its centre lies within the circle inscribed in the
        // dot's d x d box.
        m_spans.clear();
        const double r = diameter / 2.0;
        for (int row = 0; row < diameter; ++row) {
            const double dy = row + 0.5 - r;
            const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
            // The half pixel turns circle edges into pixel centres. For diameter 4, row 0 has dy
            // -1.5 and half about 1.32, so first is 1, last is 2 and the length 2; the four rows
            // are 2, 4, 4 and 2 pixels long.
            const int first = static_cast<int>(std::ceil(r - half - 0.5));
            const int last = static_cast<int>(std::floor(r + half - 0.5));
            m_spans.push_back({first, last - first + 1});
        }
        m_spanDiameter = diameter;
    }
    return m_spans;
}

void SceneSurface::dot(QPoint centre, int diameter, QRgb color) {
    if (diameter < 1) {
        return;
    }
    // An even diameter has no middle pixel, so the dot reaches one further left and up: diameter 4
    // at x 10 covers 8 to 11.
    const int left = centre.x() - diameter / 2;
    const int top = centre.y() - diameter / 2;
    // Rows above or below the image are skipped here, so the row pointer stays inside the image; a
    // top of -2 starts at row 2.
    const int firstRow = std::max(0, -top);
    const int endRow = std::min(diameter, m_image.height() - top);
    if (firstRow >= endRow || left >= m_image.width() || left + diameter <= 0) {
        return;
    }
    // A player draws thousands of dots a frame: the rows are filled straight in the image's
    // memory, which is made private to this surface once per dot rather than once per row.
    const std::vector<Span>& spans = spansFor(diameter);
    // The step between rows is taken in pixels from bytesPerLine, not assumed to equal the width.
    const qsizetype stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* rowStart = reinterpret_cast<QRgb*>(m_image.bits()) + (top + firstRow) * stride;
    const QRgb opaque = color | 0xFF000000u;
    for (int row = firstRow; row < endRow; ++row, rowStart += stride) {
        const int x0 = std::max(left + spans[row].start, 0);
        const int x1 = std::min(left + spans[row].start + spans[row].length, m_image.width());
        if (x0 < x1) {
            std::fill(rowStart + x0, rowStart + x1, opaque);
        }
    }
}

void SceneSurface::horizontalLine(int y, int x0, int x1, QRgb color) {
    // The ends may come in either order; equal ends draw nothing.
    fillSpan(y, std::min(x0, x1), std::max(x0, x1), color);
}

void SceneSurface::verticalLine(int x, int y0, int y1, QRgb color) {
    if (x < 0 || x >= m_image.width()) {
        return;
    }
    for (int y = std::max(std::min(y0, y1), 0); y < std::min(std::max(y0, y1), m_image.height());
         ++y) {
        reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = color | 0xFF000000u;
    }
}
