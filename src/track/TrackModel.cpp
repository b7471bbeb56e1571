/*
 * Edits the track in the shared arrays and derives the columns, total and texts from them. An
 * operation changes paths, names and count first and then runs labellingPass, which reads the
 * headers again and leaves the last column current; operations that want another column current
 * set it after the pass. Array slots count from 1 and columns from 0, so column c lives in slot c
 * + 1.
 */
#include "TrackModel.h"

#include "Effect.h"
#include "MainModule.h"

#include <algorithm>
#include <utility>

QString columnLabel(int frames, int start, int end) {
    return QStringLiteral("%1  (%2-%3)").arg(frames).arg(start).arg(end);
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
    // On an empty track both bounds are -1, so the result is -1 whatever is asked.
    m_current = std::clamp(column, -1, lastColumn());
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
        // Effects of 10 and 20 frames get the ranges 1-10 and 10-30. The start stays 1 while the
        // total is 0, so a missing first file does not move it.
        const int start = m_total == 0 ? 1 : m_total;
        m_total += frames;
        column.missing = !read;
        column.frames = frames;
        column.label = columnLabel(frames, start, m_total);
        if (column.missing) {
            column.label += QStringLiteral(" нет файла");
        }
        // Columns before `firstWidth` keep the width they had. A missing file gets a fixed width
        // that does not follow the zoom.
        if (k - 1 >= firstWidth) {
            column.width = column.missing ? MissingColumnWidth : width(frames);
        }
    }
    m_current = lastColumn();
}

TrackModel::DropResult TrackModel::drop(int managerLine) {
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
    const int n = ++m_state.TrackCount;
    m_state.TrackPaths[n] = m_state.ManagerPaths[managerLine + 1];
    m_state.TrackNames[n] = m_state.ManagerNames[managerLine + 1];
    // Only the new column, n - 1, gets a width; the others are just labelled again.
    labellingPass(true, n - 1);
    totalText = QString::number(m_total);
    nameText = m_state.TrackNames[n];
    positionText = u'#' + QString::number(n);
    return DropResult::Added;
}

void TrackModel::click(int column) {
    if (m_columns.empty()) {
        return;
    }
    setCurrent(column);
    nameText = m_state.TrackNames[m_current + 1];
    positionText = QString::number(trackEffectFrames(m_state, m_current + 1).value_or(0));
}

bool TrackModel::deleteCurrent() {
    const int count = m_state.TrackCount;
    if (count == 0) {
        return false;
    }
    // Closes the gap from the left: with 4 entries and column 1 current, slot 3 goes to 2 and 4 to
    // 3, then slot 4 is cleared. With no current column the first entry goes.
    for (int k = std::max(m_current, 0) + 1; k < count; ++k) {
        m_state.TrackNames[k] = m_state.TrackNames[k + 1];
        m_state.TrackPaths[k] = m_state.TrackPaths[k + 1];
    }
    m_state.TrackNames[count].clear();
    m_state.TrackPaths[count].clear();
    m_state.TrackCount = static_cast<uint8_t>(count - 1);
    labellingPass(true, 0);
    totalText = QString::number(m_total);
    return true;
}

bool TrackModel::moveLeft() {
    const int k = m_current + 1;
    if (m_state.TrackCount == 0 || k <= 1) {
        return false;
    }
    std::swap(m_state.TrackPaths[k], m_state.TrackPaths[k - 1]);
    std::swap(m_state.TrackNames[k], m_state.TrackNames[k - 1]);
    labellingPass(true, 0);
    // The entry now sits in slot k - 1, which is column k - 2. Set after the pass, which would
    // otherwise leave the last column current.
    m_current = k - 2;
    return true;
}

bool TrackModel::moveRight() {
    const int k = m_current + 1;
    if (m_state.TrackCount == 0 || k < 1 || k >= m_state.TrackCount) {
        return false;
    }
    std::swap(m_state.TrackPaths[k], m_state.TrackPaths[k + 1]);
    std::swap(m_state.TrackNames[k], m_state.TrackNames[k + 1]);
    labellingPass(true, 0);
    // The entry moved to slot k + 1, which is column k.
    m_current = k;
    return true;
}

void TrackModel::zoom(int i) {
    const int step = i == 0 ? 1 : -1;
    m_state.TrackZoom =
        static_cast<uint8_t>(std::clamp(m_state.TrackZoom + step, MinZoom, MaxZoom));
    zoomText = u' ' + QString::number(m_state.TrackZoom) + u'X';
    labellingPass(false, 0);
}

void TrackModel::projectChanged() {
    labellingPass(true, 0);
    totalText = QString::number(m_total);
}

void TrackModel::insertAt(int column, const QString& path, const QString& name) {
    const int count = ++m_state.TrackCount;
    // Shifts from the end so that no entry is overwritten before it is copied: for column 1 among
    // 3 entries, slot 3 goes to 4 and 2 to 3, which frees slot 2.
    for (int k = count; k > column + 1; --k) {
        m_state.TrackPaths[k] = m_state.TrackPaths[k - 1];
        m_state.TrackNames[k] = m_state.TrackNames[k - 1];
    }
    m_state.TrackPaths[column + 1] = path;
    m_state.TrackNames[column + 1] = name;
    labellingPass(true, 0);
    totalText = QString::number(m_total);
    m_current = column;
}

void TrackModel::removeAt(int column) {
    // deleteCurrent works on the current column, so the one to remove is made current first.
    setCurrent(column);
    deleteCurrent();
}

void TrackModel::swap(int from, int to) {
    std::swap(m_state.TrackPaths[from + 1], m_state.TrackPaths[to + 1]);
    std::swap(m_state.TrackNames[from + 1], m_state.TrackNames[to + 1]);
    labellingPass(true, 0);
    m_current = to;
}
