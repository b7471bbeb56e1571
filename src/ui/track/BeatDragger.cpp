/*
 * Turns mouse events on the grid into removals and moves of beat marks. A point is first resolved
 * to a column of the names row, then either to the mark drawn near it or to a time in the music. A
 * left press on a mark stores its time in m_dragged; the document changes only at the release, so
 * a drag makes one edit. Events that are not used go on to the grid.
 */
#include "BeatDragger.h"

#include "BeatMarks.h"
#include "CellGrid.h"
#include "ProjectDocument.h"
#include "TrackModel.h"

#include <QMouseEvent>

#include <cmath>

namespace {
constexpr int Slack = 2; // pixels either side of a mark's line that still take it

// Where a point of the names row lies: its column's first frame, frames and pixel.
struct Place {
    qint64 startFrame = 0;
    int frames = 0;
    int width = 0;
    int x = 0;
};

// Gives nothing outside row 1 or beyond the model's columns.
std::optional<Place> placeAt(const CellGrid& grid, const TrackModel& model, QPoint at) {
    const GridGeometry::Cell cell = grid.cellAt(at);
    const auto& columns = model.columns();
    if (cell.row != 1 || cell.col < 0 || cell.col >= int(columns.size())) {
        return std::nullopt;
    }
    Place place;
    // Columns hold only their own lengths, so the start is the sum of those before: with 10, 20
    // and 30 frames, column 2 starts at frame 30.
    for (int c = 0; c < cell.col; ++c) {
        place.startFrame += columns[c].frames;
    }
    const QRect rect = grid.geometryOfCells().cellRect(1, cell.col);
    place.frames = columns[cell.col].frames;
    place.width = rect.width();
    place.x = at.x() - rect.left();
    return place;
}
} // namespace

BeatDragger::BeatDragger(CellGrid& grid, const TrackModel& model, QObject* parent)
    : QObject(parent), m_grid(grid), m_model(model) {}

std::optional<int> BeatDragger::markAt(QPoint at) const {
    const std::optional<Place> p = placeAt(m_grid, m_model, at);
    if (!p || !m_document || !m_document->music().music()) {
        return std::nullopt;
    }
    const MusicDocument& music = m_document->music();
    return beatNearColumn(music.beats(), music.music()->offsetMs, p->startFrame, p->frames,
                          p->width, p->x, Slack);
}

std::optional<int> BeatDragger::musicMsAt(QPoint at) const {
    const std::optional<Place> p = placeAt(m_grid, m_model, at);
    // Zero frames or zero width would leave no scale between pixels and time.
    if (!p || p->frames <= 0 || p->width <= 0 || !m_document || !m_document->music().music()) {
        return std::nullopt;
    }
    const qint64 ms = trackMsAtColumn(p->startFrame, p->frames, p->width, p->x) -
                      m_document->music().music()->offsetMs;
    // Rounds to the nearest 10 ms: 1234 becomes 1230 and 1236 becomes 1240.
    return int(std::llround(double(ms) / 10.0)) * 10;
}

bool BeatDragger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const std::optional<int> mark = markAt(mouse->position().toPoint());
        if (!mark) {
            return false;
        }
        if (mouse->button() == Qt::RightButton) {
            // A mark was found, so markAt has already made sure that a document is set.
            m_document->removeBeat(*mark);
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            m_dragged = mark;
            m_grid.viewport()->setCursor(Qt::SizeHorCursor);
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && m_dragged) {
        // Moves are swallowed during a drag so that the grid does not act on them as well.
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && m_dragged) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Let go where the point has no music time, the mark stays where it was; the drag ends all
        // the same.
        if (const std::optional<int> to = musicMsAt(mouse->position().toPoint())) {
            m_document->moveBeat(*m_dragged, *to);
        }
        m_dragged.reset();
        m_grid.viewport()->unsetCursor();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
