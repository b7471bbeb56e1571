#include "TrackCells.h"

#include "BeatMarks.h"
#include "TrackModel.h"
#include "Waveform.h"

#include <QPainter>

#include <algorithm>

namespace {
bool inside(const TrackModel& model, int col) {
    return col >= 0 && col < static_cast<int>(model.columns().size());
}

// Frames before column `col`, counted from 0: lengths 40, 25 and 10 put column 2 at frame 65. The
// callers check `col` with inside first.
qint64 startFrame(const TrackModel& model, int col) {
    qint64 start = 0;
    for (int c = 0; c < col; ++c) {
        start += model.columns()[c].frames;
    }
    return start;
}
} // namespace

std::optional<QColor> TrackCells::background(int row, int col) const {
    if (inside(m_model, col) && m_model.columns()[col].missing) {
        return QColor(255, 190, 190);
    }
    return std::nullopt;
}

QString TrackCells::text(int row, int col) const {
    if (!inside(m_model, col)) {
        return {};
    }
    const TrackColumn& column = m_model.columns()[col];
    return row == 0 ? column.label : column.name;
}

Qt::Alignment TrackCells::alignment(int row, int col) const {
    return row == 0 ? (Qt::AlignLeft | Qt::AlignBottom) : (Qt::AlignLeft | Qt::AlignVCenter);
}

QString TrackCells::toolTip(int, int col) const {
    if (!inside(m_model, col)) {
        return {};
    }
    const TrackColumn& column = m_model.columns()[col];
    const qint64 before = startFrame(m_model, col);
    QString tip = column.name + u'\n' + column.label + u'\n' +
                  columnTimesText(before, before + column.frames);
    const std::optional<NearestBeat> beat =
        nearestBeat(m_beats, m_offsetMs, before * Waveform::FrameMs);
    if (beat) {
        tip += u'\n' + beatStartText(*beat);
    }
    return tip;
}

void TrackCells::paintBehind(QPainter& p, const QRect& cell, int row, int col) const {
    if (row != 1 || !inside(m_model, col)) {
        return;
    }
    const int frames = m_model.columns()[col].frames;
    if (frames <= 0 || cell.width() <= 0) {
        return;
    }
    const qint64 start = startFrame(m_model, col);
    if (m_waveform) {
        paintWaveform(p, cell, start, frames);
    }
    const std::vector<int> marks = beatColumns(m_beats, m_offsetMs, start, frames, cell.width());
    if (!marks.empty()) {
        p.save();
        // Marks closer than a few pixels would hide the waveform under a solid colour: zoomed
        // out that far they are drawn pale, so the music still shows through.
        const bool crowded = marks.size() * MinMarkGap > size_t(cell.width());
        p.setPen(crowded ? crowdedBeatColor() : beatColor());
        // The cell's first and last pixels lie under the current cell's frame and the line to
        // the next cell: a mark there (the track's first or last moment) is drawn beside them,
        // to stay in sight.
        for (const int x : marks) {
            const int at = cell.left() + std::clamp(x, 1, std::max(cell.width() - 2, 1));
            p.drawLine(at, cell.top(), at, cell.bottom());
        }
        p.setPen(crowded ? crowdedBarColor() : barColor());
        for (const int x : beatColumns(m_bars, m_offsetMs, start, frames, cell.width())) {
            const int at = cell.left() + std::clamp(x, 1, std::max(cell.width() - 2, 1));
            p.drawLine(at, cell.top(), at, cell.bottom());
            if (!crowded && at + 1 < cell.right()) {
                p.drawLine(at + 1, cell.top(), at + 1, cell.bottom());
            }
        }
        p.restore();
    }
}

void TrackCells::paintWaveform(QPainter& p, const QRect& cell, qint64 start, int frames) const {
    // One line per pixel: at the usual zooms a pixel holds several frames, and the loudest of
    // them stands for them all.
    p.save();
    p.setPen(QColor(205, 205, 205));
    const double perPixel = double(frames) / cell.width();
    const int middle = cell.center().y();
    // One pixel less than half keeps a full peak inside the cell: at height 50 the line runs from
    // 0 to 48.
    const int half = cell.height() / 2 - 1;
    for (int x = 0; x < cell.width(); ++x) {
        const double from = (double(start) + x * perPixel) * Waveform::FrameMs;
        const double to = from + perPixel * Waveform::FrameMs;
        // The cut to whole pixels makes very quiet stretches 0, and those get no line.
        const int h = int(peakBetween(*m_waveform, from, to, m_offsetMs) * half);
        if (h > 0) {
            p.drawLine(cell.left() + x, middle - h, cell.left() + x, middle + h);
        }
    }
    p.restore();
}
