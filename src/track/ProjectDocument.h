#pragma once

#include "ManagerList.h"
#include "TrackModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <optional>

struct MainModule;
struct ProjectData;

// The open project: the manager's list and the track, kept in the shared arrays that the
// players, the transmission and the firmware builder read. This is the one place where either
// list changes; each change is announced once the shared state is whole again (counts, names and
// the track's total in step), so a window that repaints from a signal sees the finished change.
// It reads the effect files' headers to label the track, so it lives with the track's models.
//
// Every change of either list is a step on the undo stack; zoom, the current column and the
// armed manager list are view state and are not. The project counts as changed whenever the
// stack is away from the state last saved, and `ProjectDirty` follows that.
class ProjectDocument : public QObject {
    Q_OBJECT
public:
    explicit ProjectDocument(MainModule& state, QObject* parent = nullptr);

    // The most steps kept for undo.
    static constexpr int UndoLimit = 100;

    MainModule& state() const { return m_state; }
    const TrackModel& track() const { return m_track; }
    QUndoStack& undoStack() { return m_undo; }
    // The project was written as it is now: it no longer counts as changed.
    void markSaved();

    // The manager's list.
    std::optional<ManagerList::Refusal> addToManager(const QString& path);
    bool removeFromManager(int line);
    QStringList managerNames() const { return m_manager.names(); }

    // The track.
    TrackModel::DropResult drop(int managerLine);
    void click(int column);
    // The grid chose a current column itself (a press, the keys); nothing to show.
    void setCurrent(int column) { m_track.setCurrent(column); }
    bool deleteCurrent();
    bool moveLeft();
    bool moveRight();
    // i = 0 zooms in, i = 1 out.
    void zoom(int i);

    // The whole project replaced: an empty one of `type`, or one read from a file. The steps
    // before it cannot be undone; a project that was changed and not saved still counts as
    // changed, so that closing asks to save what would be lost.
    void newProject(uint8_t type);
    void open(const ProjectData& project);
    // Unsaved work brought back from a copy: opened, and changed until it is saved.
    void restore(const ProjectData& project);

signals:
    void managerAdded(int line);
    void managerRemoved(int line);
    void trackAdded(int column);
    void trackRemoved(int column);
    void trackMoved(int from, int to);
    void zoomChanged(int zoom);
    // A click chose the column whose name and frame count the track now shows.
    void columnShown(int column);
    // Every list changed at once; `opened` tells an opened project from a new one.
    void projectReplaced(bool opened);

private:
    void replace(const ProjectData& project, bool opened);
    // The shared total follows the track after every change of it.
    void syncTotal();
    void syncDirty();
    void record(const QString& name, std::function<void()> undo, std::function<void()> redo);

    // What undo and redo run: one entry put in or taken out, or moved to its neighbour.
    void putManagerEntry(int line, const QString& path);
    void takeManagerEntry(int line);
    void putTrackEntry(int column, const QString& path, const QString& name);
    void takeTrackEntry(int column);
    void moveTrackEntry(int from, int to);

    MainModule& m_state;
    ManagerList m_manager;
    TrackModel m_track;
    QUndoStack m_undo;
};
