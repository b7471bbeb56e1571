#include "TrackModel.h"

#include "Effect.h"
#include "MainModule.h"

#include <algorithm>
#include <utility>

QString columnLabel(int frames, int start, int end) {
    return QStringLiteral("%1  (%2-%3)").arg(frames).arg(start).arg(end);
}

QString trackTimeText(qint64 frames) {
    const qint64 tenths = std::max<qint64>(frames, 0);
    return QStringLiteral("%1:%2,%3")
        .arg(tenths / 600)
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

QString columnTimesText(qint64 before, qint64 end) {
    return trackTimeText(before) + u'-' + trackTimeText(end);
}

std::optional<int> trackEffectFrames(const MainModule& state, int k) {
    QString error;
    const std::optional<EffectHeader> header = readEffectHeader(state.TrackPaths[k], &error);
    if (!header) {
        return std::nullopt;
    }
    return header->frames;
}

int32_t trackFrameTotal(const MainModule& state) {
    int32_t total = 0;
    for (int k = 1; k <= state.TrackCount; ++k) {
        total += trackEffectFrames(state, k).value_or(0);
    }
    return total;
}

TrackModel::TrackModel(MainModule& state) : m_state(state) {
    projectChanged();
}

int TrackModel::width(int frames) const {
    // At zoom 5, 100 frames give 500 twips, while 10 frames give 50 and are raised to 90.
    return std::clamp(m_state.TrackZoom * frames, MinColumnWidth, MaxColumnWidth);
}

int TrackModel::lastColumn() const {
    return m_state.TrackCount - 1;
}

void TrackModel::setCurrent(int column) {
    m_current = std::clamp(column, -1, lastColumn());
    m_corner = m_current;
}

void TrackModel::setCorner(int corner) {
    m_corner = std::clamp(corner, -1, lastColumn());
}

std::pair<int, int> TrackModel::run() const {
    const int corner = m_corner < 0 ? m_current : std::min(m_corner, lastColumn());
    return {std::min(m_current, corner), std::max(m_current, corner)};
}

int TrackModel::firstFrameOf(int column) const {
    int before = 0;
    for (int c = 0; c < column && c < int(m_columns.size()); ++c) {
        before += m_columns[c].frames;
    }
    return before + 1;
}

int TrackModel::lastFrameOf(int column) const {
    const bool inside = column >= 0 && column < int(m_columns.size());
    return firstFrameOf(column) - 1 + (inside ? m_columns[column].frames : 0);
}

void TrackModel::labellingPass(bool names, int firstWidth) {
    m_columns.resize(m_state.TrackCount);
    m_total = 0;
    for (int k = 1; k <= m_state.TrackCount; ++k) {
        TrackColumn& column = m_columns[k - 1];
        if (names) {
            column.name = m_state.TrackNames[k];
        }
        const std::optional<int> read = trackEffectFrames(m_state, k);
        const int frames = read.value_or(0);
        const int start = m_total == 0 ? 1 : m_total;
        m_total += frames;
        column.missing = !read;
        column.frames = frames;
        column.label = columnLabel(frames, start, m_total);
        if (column.missing) {
            column.label += QStringLiteral(" нет файла");
        }
        if (k - 1 >= firstWidth) {
            column.width = column.missing ? MissingColumnWidth : width(frames);
        }
    }
    setCurrent(lastColumn());
}

TrackModel::DropResult TrackModel::dropCheck(int managerLine) {
    if (!m_state.DragArmed) {
        return DropResult::NotArmed;
    }
    m_state.DragArmed = false;
    if (managerLine < 0 || managerLine >= m_state.ManagerCount) {
        return DropResult::NoSelection;
    }
    if (m_state.TrackCount >= MainModule::MaxListEntries) {
        return DropResult::Full;
    }
    return DropResult::Added;
}

void TrackModel::append(const QString& path, const QString& name) {
    const int n = ++m_state.TrackCount;
    m_state.TrackPaths[n] = path;
    m_state.TrackNames[n] = name;
    labellingPass(true, n - 1);
    totalText = QString::number(m_total);
    nameText = name;
    positionText = u'#' + QString::number(n);
}

void TrackModel::click(int column) {
    if (m_columns.empty()) {
        return;
    }
    setCurrent(column);
    showCurrent();
}

void TrackModel::showCurrent() {
    if (m_current < 0) {
        nameText.clear();
        positionText.clear();
        return;
    }
    nameText = m_state.TrackNames[m_current + 1];
    const int frames = trackEffectFrames(m_state, m_current + 1).value_or(0);
    const int before = firstFrameOf(m_current) - 1;
    positionText =
        QStringLiteral("%1  (%2)").arg(frames).arg(columnTimesText(before, before + frames));
}

void TrackModel::removeAt(int column) {
    const int count = m_state.TrackCount;
    for (int k = column + 1; k < count; ++k) {
        m_state.TrackNames[k] = m_state.TrackNames[k + 1];
        m_state.TrackPaths[k] = m_state.TrackPaths[k + 1];
    }
    m_state.TrackNames[count].clear();
    m_state.TrackPaths[count].clear();
    m_state.TrackCount = static_cast<uint8_t>(count - 1);
    labellingPass(true, 0);
    totalText = QString::number(m_total);
    showCurrent();
}

void TrackModel::zoom(int i) {
    const int step = i == 0 ? 1 : -1;
    m_state.TrackZoom =
        static_cast<uint8_t>(std::clamp(m_state.TrackZoom + step, MinZoom, MaxZoom));
    zoomText = u' ' + QString::number(m_state.TrackZoom) + u'X';
    labellingPass(false, 0);
    showCurrent();
}

void TrackModel::resetZoom() {
    zoomText = StartZoomText;
    if (m_state.TrackZoom != StartZoom) {
        m_state.TrackZoom = StartZoom;
        labellingPass(false, 0);
    }
}

void TrackModel::projectChanged() {
    labellingPass(true, 0);
    totalText = QString::number(m_total);
    // Nothing of the project before may stay named under the new one's track.
    nameText.clear();
    positionText.clear();
}

void TrackModel::insertAt(int column, const QString& path, const QString& name) {
    const int count = ++m_state.TrackCount;
    for (int k = count; k > column + 1; --k) {
        m_state.TrackPaths[k] = m_state.TrackPaths[k - 1];
        m_state.TrackNames[k] = m_state.TrackNames[k - 1];
    }
    m_state.TrackPaths[column + 1] = path;
    m_state.TrackNames[column + 1] = name;
    labellingPass(true, 0);
    totalText = QString::number(m_total);
    setCurrent(column);
    showCurrent();
}

void TrackModel::moveTo(int from, int to) {
    QString* paths = &m_state.TrackPaths[1];
    QString* names = &m_state.TrackNames[1];
    if (from < to) {
        std::rotate(paths + from, paths + from + 1, paths + to + 1);
        std::rotate(names + from, names + from + 1, names + to + 1);
    } else {
        std::rotate(paths + to, paths + from, paths + from + 1);
        std::rotate(names + to, names + from, names + from + 1);
    }
    labellingPass(true, 0);
    setCurrent(to);
    showCurrent();
}
