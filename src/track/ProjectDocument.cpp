#include "ProjectDocument.h"

#include "MainModule.h"
#include "ProjectFile.h"

ProjectDocument::ProjectDocument(MainModule& state, QObject* parent)
    : QObject(parent), m_state(state), m_manager(state), m_track(state) {
    syncTotal();
}

void ProjectDocument::syncTotal() {
    m_state.TrackFrames = m_track.total();
}

std::optional<ManagerList::Refusal> ProjectDocument::addToManager(const QString& path) {
    std::optional<ManagerList::Refusal> refusal = m_manager.add(path);
    if (!refusal) {
        emit managerAdded(m_state.ManagerCount - 1);
    }
    return refusal;
}

bool ProjectDocument::removeFromManager(int line) {
    if (!m_manager.remove(line)) {
        return false;
    }
    emit managerRemoved(line);
    return true;
}

TrackModel::DropResult ProjectDocument::drop(int managerLine) {
    const TrackModel::DropResult result = m_track.drop(managerLine);
    if (result == TrackModel::DropResult::Added) {
        syncTotal();
        emit trackAdded(m_track.current());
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
    if (!m_track.deleteCurrent()) {
        return false;
    }
    syncTotal();
    emit trackRemoved(column);
    return true;
}

bool ProjectDocument::moveLeft() {
    const int from = m_track.current();
    if (!m_track.moveLeft()) {
        return false;
    }
    syncTotal();
    emit trackMoved(from, m_track.current());
    return true;
}

bool ProjectDocument::moveRight() {
    const int from = m_track.current();
    if (!m_track.moveRight()) {
        return false;
    }
    syncTotal();
    emit trackMoved(from, m_track.current());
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

void ProjectDocument::replace(const ProjectData& project, bool opened) {
    project.applyTo(m_state);
    m_track.projectChanged();
    syncTotal();
    emit projectReplaced(opened);
}
