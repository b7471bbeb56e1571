#include "TrackCells.h"

#include "TrackModel.h"

namespace {
bool inside(const TrackModel& model, int col) {
    return col >= 0 && col < static_cast<int>(model.columns().size());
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
    return column.name + u'\n' + column.label;
}
