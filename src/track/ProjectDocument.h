#pragma once

#include "Document.h"
#include "ManagerList.h"
#include "MusicDocument.h"
#include "TrackModel.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct MainModule;
struct ProjectData;
struct ProjectCopy;

// The open project: the manager's list and the track, kept in the shared arrays that the
// players, the transmission and the firmware builder read, and its music. This is the one place
// where any of them changes; each change is announced once the shared state is whole again
// (counts, names and the track's total in step), so a window that repaints from a signal sees the
// finished change. It reads the effect files' headers to label the track, so it lives with the
// track's models.
//
// Every change of either list or of the music is a step of the project's history; zoom, the
// current column and the armed manager list are view state and are not. The project counts as
// changed whenever the history is away from the state last saved, and `ProjectDirty` follows
// that.
class ProjectDocument : public Document {
    Q_OBJECT
public:
    explicit ProjectDocument(MainModule& state, QObject* parent = nullptr);

    // The most steps kept for undo.
    static constexpr int UndoLimit = 100;

    const MainModule& state() const { return m_state; }
    const TrackModel& track() const { return m_track; }
    // The project was written as it is now: it no longer counts as changed.
    void markSaved();

    // The project file and its sidecar. Opening reads and checks the whole file before the
    // project in memory is touched, so a damaged one leaves the open project as it was and gives
    // the reason in `error`; the music is an addition, so whatever is wrong with it the project
    // opens, and `notice` (emptied otherwise) tells the user what. Saving writes both
    // as one unit; on failure the project stays marked as changed and the old pair whole.
    bool open(const QString& path, QString* error, QString* notice);
    bool save(const QString& path, QString* error);
    // The file last opened or saved (or that restored work belongs to); empty for a new project.
    const QString& fileName() const { return m_fileName; }

    // The music.
    const MusicDocument& music() const { return m_music; }
    // The windows show the music's waveform; see MusicDocument.
    void wantWaveforms() { m_music.wantWaveforms(); }
    // Cancels the music's background work and waits for it, before the windows it reports to go.
    void shutDownMusic() { m_music.shutDown(); }
    // The music the opened project names was not found (its entry is kept, for saving).
    bool musicMissing() const { return m_musicMissing; }
    // One step; nothing when the music stays as it is.
    void setMusic(const std::optional<ProjectMusic>& music);

    // The user's edits of the music's beat marks, each one step named as the program names it;
    // false (and no step) when there is nothing to do. Times are music time, in ms.
    bool tapBeat(int musicMs);           // «Удар»: a new mark, to 10 ms
    bool removeBeat(int musicMs);        // «Удалить удар»: the mark at that time
    bool moveBeat(int fromMs, int toMs); // «Сдвинуть удар»
    bool clearBeats();                   // «Очистить удары»
    // «Найти удары»: the marks the analysis finds replace the project's, now or (while it is
    // still working) as soon as it is done.
    void findBeats() { m_music.findBeats(); }

    // The channels' names, kept in the sidecar and mirrored in the shared state for the windows
    // that show a channel. One step «Имена каналов» for each change of the list; false (and no
    // step) when the list, tidied, stays as it is.
    const QStringList& channelNames() const;
    bool setChannelNames(const QStringList& names);

    // The manager's list.
    std::optional<ManagerList::Refusal> addToManager(const QString& path);
    bool removeFromManager(int line);
    QStringList managerNames() const { return m_manager.names(); }

    // The track.
    TrackModel::DropResult drop(int managerLine);
    void click(int column);
    // The grid chose a current column itself (a press, the keys); nothing to show.
    void setCurrent(int column) { m_track.setCurrent(column); }
    // The grid spread the choice from the current column to `corner` (Shift).
    void setCorner(int corner) { m_track.setCorner(corner); }
    bool deleteCurrent();
    bool moveLeft();
    bool moveRight();
    // A column dragged along the track: the effect at `from` goes before the one now at
    // `before` (the column count for the end), one step, and stays current.
    bool dragTo(int from, int before);
    // i = 0 zooms in, i = 1 out.
    void zoom(int i);
    // A track window opens at the zoom it starts at, whatever the one before it left.
    void resetZoom();
    // The manager's list armed for a drag onto the track, or no longer; drop() disarms it.
    void armManager(bool armed);

    // The whole project replaced: an empty one of `type`, or one read from a file. The steps
    // before it cannot be undone, and the new project starts unchanged: what the one before held
    // was settled by the question asked before it went.
    void newProject(uint8_t type);
    void open(const ProjectData& project);
    // Unsaved work brought back from a copy, its music too: opened as the file `original`, and
    // changed until it is saved.
    void restore(const ProjectCopy& copy, const QString& original = QString());
    // What a recovery copy of the project holds.
    ProjectCopy copy() const;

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
    // The project came to belong to another file, or to none.
    void fileNameChanged();
    // The channels' names changed: edited, or brought by another project.
    void channelNamesChanged();

private:
    friend class ManagerEntryStep;
    friend class TrackEntryStep;
    friend class TrackMoveStep;
    friend class MusicStep;
    friend class BeatStep;
    friend class ChannelNamesStep;

    void replace(const ProjectData& project, bool opened);
    // The sidecar the project last read or wrote, and where: only that one may be taken away by
    // a save of a project without additions.
    void knowSidecar(const QString& path, const ProjectSidecar& sidecar);
    // The shared total follows the track after every change of it.
    void syncTotal();
    void syncDirty();
    void setFileName(const QString& path);

    // What undo and redo run: one entry put in or taken out (a dropped one on the track's end),
    // or moved to its neighbour.
    void putManagerEntry(int line, const QString& path);
    void takeManagerEntry(int line);
    void appendTrackEntry(const QString& path, const QString& name);
    void putTrackEntry(int column, const QString& path, const QString& name);
    void takeTrackEntry(int column);
    void moveTrackEntry(int from, int to);
    void putMusic(const std::optional<ProjectMusic>& music);
    void putChannelNames(const QStringList& names);
    // Everything the project keeps beside its file: the music's and the names.
    ProjectSidecar sidecar() const;
    void swapBeats(const BeatChange& change) { m_music.swapBeats(change); }
    // One step from the marks there are to `after`; nothing when they are the same.
    void pushBeats(const QString& name, const FoundBeats& after);

    MainModule& m_state;
    ManagerList m_manager;
    TrackModel m_track;
    MusicDocument m_music;
    QString m_fileName;
    QString m_knownSidecarPath;
    ProjectSidecar m_knownSidecar;
    bool m_musicMissing = false;
};
