#include "ProjectDocument.h"

#include "MainModule.h"
#include "ProjectFile.h"
#include "ProjectStep.h"

#include <algorithm>

ProjectDocument::ProjectDocument(MainModule& state, QObject* parent)
    : QObject(parent), m_state(state), m_manager(state), m_track(state) {
    syncTotal();
    m_undo.setUndoLimit(UndoLimit);
    connect(&m_undo, &QUndoStack::indexChanged, this, &ProjectDocument::syncDirty);
    connect(&m_undo, &QUndoStack::cleanChanged, this, &ProjectDocument::syncDirty);
}

void ProjectDocument::syncTotal() {
    m_state.TrackFrames = m_track.total();
}

void ProjectDocument::syncDirty() {
    m_state.ProjectDirty = !m_undo.isClean();
}

void ProjectDocument::markSaved() {
    m_undo.setClean();
    m_state.ProjectDirty = false;
}

void ProjectDocument::record(const QString& name, std::function<void()> undo,
                             std::function<void()> redo) {
    m_undo.push(new ProjectStep(name, std::move(undo), std::move(redo)));
}

std::optional<ManagerList::Refusal> ProjectDocument::addToManager(const QString& path) {
    std::optional<ManagerList::Refusal> refusal = m_manager.add(path);
    if (!refusal) {
        const int line = m_state.ManagerCount - 1;
        emit managerAdded(line);
        record(
            QStringLiteral("Добавить в менеджер"), [this, line] { takeManagerEntry(line); },
            [this, line, path] { putManagerEntry(line, path); });
    }
    return refusal;
}

bool ProjectDocument::removeFromManager(int line) {
    const QString path = m_state.ManagerPaths[std::clamp(line + 1, 0, MainModule::SlotCount - 1)];
    if (!m_manager.remove(line)) {
        return false;
    }
    emit managerRemoved(line);
    record(
        QStringLiteral("Удалить из менеджера"), [this, line, path] { putManagerEntry(line, path); },
        [this, line] { takeManagerEntry(line); });
    return true;
}

TrackModel::DropResult ProjectDocument::drop(int managerLine) {
    const TrackModel::DropResult result = m_track.drop(managerLine);
    if (result == TrackModel::DropResult::Added) {
        const int column = m_track.current();
        const QString path = m_state.TrackPaths[column + 1];
        const QString name = m_state.TrackNames[column + 1];
        syncTotal();
        emit trackAdded(column);
        record(
            QStringLiteral("Добавить на трек"), [this, column] { takeTrackEntry(column); },
            [this, column, path, name] { putTrackEntry(column, path, name); });
    }
    return result;
}

void ProjectDocument::click(int column) {
    if (m_track.columns().empty()) {
        return;
    }
    m_track.click(column);
    emit columnShown(m_track.current());
}

bool ProjectDocument::deleteCurrent() {
    const int column = std::max(m_track.current(), 0);
    const QString path = m_state.TrackPaths[column + 1];
    const QString name = m_state.TrackNames[column + 1];
    if (!m_track.deleteCurrent()) {
        return false;
    }
    syncTotal();
    emit trackRemoved(column);
    record(
        QStringLiteral("Удалить с трека"),
        [this, column, path, name] { putTrackEntry(column, path, name); },
        [this, column] { takeTrackEntry(column); });
    return true;
}

bool ProjectDocument::moveLeft() {
    const int from = m_track.current();
    if (!m_track.moveLeft()) {
        return false;
    }
    const int to = m_track.current();
    syncTotal();
    emit trackMoved(from, to);
    record(
        QStringLiteral("Влево"), [this, from, to] { moveTrackEntry(to, from); },
        [this, from, to] { moveTrackEntry(from, to); });
    return true;
}

bool ProjectDocument::moveRight() {
    const int from = m_track.current();
    if (!m_track.moveRight()) {
        return false;
    }
    const int to = m_track.current();
    syncTotal();
    emit trackMoved(from, to);
    record(
        QStringLiteral("Вправо"), [this, from, to] { moveTrackEntry(to, from); },
        [this, from, to] { moveTrackEntry(from, to); });
    return true;
}

void ProjectDocument::zoom(int i) {
    m_track.zoom(i);
    syncTotal();
    emit zoomChanged(m_state.TrackZoom);
}

void ProjectDocument::newProject(uint8_t type) {
    replace(ProjectData{type, {}, {}}, false);
}

void ProjectDocument::open(const ProjectData& project) {
    replace(project, true);
}

void ProjectDocument::restore(const ProjectData& project) {
    replace(project, true);
    m_undo.resetClean();
    m_state.ProjectDirty = true;
}

void ProjectDocument::replace(const ProjectData& project, bool opened) {
    const bool changed = m_state.ProjectDirty;
    project.applyTo(m_state);
    m_track.projectChanged();
    syncTotal();
    m_undo.clear();
    if (changed) {
        m_undo.resetClean();
    }
    m_state.ProjectDirty = changed;
    emit projectReplaced(opened);
}

void ProjectDocument::putManagerEntry(int line, const QString& path) {
    m_manager.insert(line, path);
    emit managerAdded(line);
}

void ProjectDocument::takeManagerEntry(int line) {
    m_manager.remove(line);
    emit managerRemoved(line);
}

void ProjectDocument::putTrackEntry(int column, const QString& path, const QString& name) {
    m_track.insertAt(column, path, name);
    syncTotal();
    emit trackAdded(column);
}

void ProjectDocument::takeTrackEntry(int column) {
    m_track.removeAt(column);
    syncTotal();
    emit trackRemoved(column);
}

void ProjectDocument::moveTrackEntry(int from, int to) {
    m_track.swap(from, to);
    syncTotal();
    emit trackMoved(from, to);
}
