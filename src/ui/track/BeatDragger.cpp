#include "BeatDragger.h"

#include "BeatMarks.h"
#include "CellGrid.h"
#include "ProjectDocument.h"
#include "TrackCells.h"
#include "TrackModel.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 FrameMs = 100;
constexpr int MarkStepMs = 10;

// Where a point of the names row lies: its column's first frame, frames and pixel.
struct Place {
    qint64 startFrame = 0;
    int frames = 0;
    int width = 0;
    int x = 0;
};

std::optional<Place> placeAt(const CellGrid& grid, const TrackModel& model, QPoint at) {
    const GridGeometry::Cell cell = grid.cellAt(at);
    const auto& columns = model.columns();
    if (cell.row != 1 || cell.col < 0 || cell.col >= int(columns.size())) {
        return std::nullopt;
    }
    Place place;
    place.startFrame = model.firstFrameOf(cell.col) - 1;
    const QRect rect = grid.geometryOfCells().cellRect(1, cell.col);
    place.frames = columns[cell.col].frames;
    place.width = rect.width();
    place.x = at.x() - rect.left();
    return place;
}

// The track time under a viewport x: before the first column its start, past the last its end.
qint64 trackMsAtX(const CellGrid& grid, const TrackModel& model, int x) {
    qint64 start = 0;
    const auto& columns = model.columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        const QRect rect = grid.geometryOfCells().cellRect(1, c);
        if (x < rect.left()) {
            break;
        }
        if (x <= rect.right() && columns[c].frames > 0) {
            return trackMsAtColumn(start, columns[c].frames, rect.width(), x - rect.left());
        }
        start += columns[c].frames;
    }
    return x < grid.geometryOfCells().cellRect(1, 0).left() ? 0 : start * FrameMs;
}
} // namespace

BeatDragger::BeatDragger(CellGrid& grid, const TrackModel& model, Preview preview, QObject* parent)
    : QObject(parent), m_grid(grid), m_model(model), m_preview(std::move(preview)) {}

std::optional<int> BeatDragger::markAt(QPoint at) const {
    const std::optional<Place> p = placeAt(m_grid, m_model, at);
    if (!p || !m_document || !m_document->music().music()) {
        return std::nullopt;
    }
    const MusicDocument& music = m_document->music();
    const int offset = music.music()->offsetMs;
    const size_t drawn =
        beatColumns(music.beats(), offset, p->startFrame, p->frames, p->width).size();
    if (drawn * TrackCells::MinMarkGap > size_t(p->width)) {
        return std::nullopt;
    }
    return beatNearColumn(music.beats(), offset, p->startFrame, p->frames, p->width, p->x, Slack);
}

std::optional<int> BeatDragger::musicMsAt(int x) const {
    if (!m_document || !m_document->music().music() || m_model.total() <= 0) {
        return std::nullopt;
    }
    const int offset = m_document->music().music()->offsetMs;
    // A mark stays where the show can reach it: on a frame of the track, and in the music.
    const qint64 lowest = std::max<qint64>(0, -offset);
    const qint64 highest = qint64(m_model.total()) * FrameMs - 1 - offset;
    const qint64 first = (lowest + MarkStepMs - 1) / MarkStepMs * MarkStepMs;
    const qint64 last = highest < 0 ? -1 : highest / MarkStepMs * MarkStepMs;
    if (last < first) {
        return std::nullopt;
    }
    const qint64 ms = trackMsAtX(m_grid, m_model, x) - offset;
    const qint64 rounded = std::llround(double(ms) / MarkStepMs) * MarkStepMs;
    return int(std::clamp(rounded, first, last));
}

void BeatDragger::showAt(int x) {
    std::vector<int> beats = m_document->music().beats();
    const std::optional<int> to = musicMsAt(x);
    if (to && x != m_pressX) {
        std::erase(beats, *m_pressed);
        beats.insert(std::lower_bound(beats.begin(), beats.end(), *to), *to);
    }
    m_preview(beats);
}

void BeatDragger::finish(int x) {
    const int from = *m_pressed;
    m_pressed.reset();
    m_grid.viewport()->unsetCursor();
    // Let go where it was taken, the mark stays as it was.
    if (m_moved && x != m_pressX) {
        if (const std::optional<int> to = musicMsAt(x)) {
            m_document->moveBeat(from, *to);
        }
    }
    m_preview(m_document->music().beats());
}

bool BeatDragger::eventFilter(QObject* watched, QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (const std::optional<int> mark = markAt(mouse->position().toPoint())) {
            if (mouse->button() == Qt::RightButton) {
                m_document->removeBeat(*mark);
            } else if (mouse->button() == Qt::LeftButton) {
                m_pressed = mark;
                m_pressX = mouse->position().toPoint().x();
                m_moved = false;
            }
        }
        break;
    case QEvent::MouseMove:
        if (m_pressed) {
            const int x = mouse->position().toPoint().x();
            if (!(mouse->buttons() & Qt::LeftButton)) {
                finish(m_pressX);
                return false;
            }
            if (!m_moved && std::abs(x - m_pressX) >= QApplication::startDragDistance()) {
                m_moved = true;
                m_grid.viewport()->setCursor(Qt::SizeHorCursor);
            }
            if (m_moved) {
                showAt(x);
            }
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed && mouse->button() == Qt::LeftButton) {
            finish(mouse->position().toPoint().x());
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
