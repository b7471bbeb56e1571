#include "ProjectDocument.h"

#include "ChannelNames.h"
#include "FileIo.h"
#include "MainModule.h"
#include "ProjectCopy.h"
#include "ProjectFiles.h"
#include "ProjectStep.h"
#include "StoredPath.h"

#include <QFileInfo>

#include <algorithm>

ProjectDocument::ProjectDocument(MainModule& state, QObject* parent)
    : Document(UndoLimit, parent), m_state(state), m_manager(state), m_track(state) {
    syncTotal();
    connect(this, &Document::stepsChanged, this, &ProjectDocument::syncDirty);
    connect(this, &Document::cleanChanged, this, &ProjectDocument::syncDirty);
    connect(&m_music, &MusicDocument::beatsFound, this,
            [this](const FoundBeats& found) { pushBeats(QStringLiteral("Найти удары"), found); });
}

void ProjectDocument::syncTotal() {
    m_state.TrackFrames = m_track.total();
}

void ProjectDocument::syncDirty() {
    m_state.ProjectDirty = isModified();
}

void ProjectDocument::markSaved() {
    setClean();
    // Set directly, so that the flag is right even if setClean() finds nothing to change and no
    // signal leads to syncDirty.
    m_state.ProjectDirty = false;
}

bool ProjectDocument::open(const QString& path, QString* error, QString* notice) {
    notice->clear();
    const std::optional<ProjectData> project = readProjectFile(path, error);
    if (!project) {
        return false;
    }
    // The sidecar is read before anything is shown, so the project and its music arrive together.
    const SidecarReading sidecar = readSidecar(path);
    open(*project);
    setFileName(path);
    knowSidecar(sidecarPathFor(path), sidecar.sidecar);
    m_music.replace(sidecar.sidecar);
    putChannelNames(sidecar.sidecar.channels);
    m_musicMissing = sidecar.musicMissing;
    *notice = sidecar.problem;
    return true;
}

namespace {

// Whether the project file at `path` holds `project` already, each effect it names from its own
// folder read from there. Such a file is left as it is: a show whose project names its effects
// from its folder stays one that can be moved whole, and another program's line ends stay. An
// effect the file names from the root but that was found elsewhere is written anew.
bool holdsAlready(const QString& path, const ProjectData& project) {
    constexpr qint64 Limit = 4 * 1024 * 1024;
    QString ignored;
    const std::optional<QByteArray> bytes =
        readFileStart(path, Limit, QStringLiteral("проекта"), &ignored);
    std::optional<ProjectData> stored = bytes ? decodeProject(*bytes, &ignored) : std::nullopt;
    if (!stored) {
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    for (QStringList* list : {&stored->managerPaths, &stored->trackPaths}) {
        for (QString& effect : *list) {
            effect = resolvedPath(effect, folder);
        }
    }
    return *stored == project;
}

} // namespace

bool ProjectDocument::save(const QString& path, QString* error) {
    // The project file and its sidecar are one unit: both are written before either replaces
    // the old pair, so a failure leaves the pair on disk as it was.
    const QString sidecarPath = sidecarPathFor(path);
    std::vector<FileChange> changes;
    if (const ProjectData project = ProjectData::fromState(m_state); !holdsAlready(path, project)) {
        changes.push_back({path, encodeProject(project)});
    }
    QString why;
    const ProjectSidecar* known = m_knownSidecarPath == sidecarPath ? &m_knownSidecar : nullptr;
    const ProjectSidecar additions = sidecar();
    if (!sidecarChanges(path, additions, known, &changes, &why)) {
        *error = QStringLiteral("Не удалось сохранить музыку проекта в файл ") + sidecarPath +
                 QStringLiteral(":\n") + why;
        return false;
    }
    QString failed;
    if (!saveTogether(changes, &failed, &why)) {
        *error = (failed == path ? QStringLiteral("Не удалось сохранить проект в файл ")
                                 : QStringLiteral("Не удалось сохранить музыку проекта в файл ")) +
                 failed + QStringLiteral(":\n") + why;
        return false;
    }
    setFileName(path);
    markSaved();
    knowSidecar(sidecarPath, additions);
    return true;
}

void ProjectDocument::setFileName(const QString& path) {
    if (path != m_fileName) {
        m_fileName = path;
        emit fileNameChanged();
    }
}

void ProjectDocument::knowSidecar(const QString& path, const ProjectSidecar& sidecar) {
    m_knownSidecarPath = path;
    m_knownSidecar = sidecar;
}

ProjectSidecar ProjectDocument::sidecar() const {
    ProjectSidecar additions = m_music.sidecar();
    additions.channels = m_state.ChannelNames;
    return additions;
}

const QStringList& ProjectDocument::channelNames() const {
    return m_state.ChannelNames;
}

bool ProjectDocument::setChannelNames(const QStringList& names) {
    const QStringList after = channel_names::tidied(names);
    if (after == m_state.ChannelNames || channel_names::problem(after)) {
        return false;
    }
    push(new ChannelNamesStep(*this, m_state.ChannelNames, after));
    return true;
}

void ProjectDocument::putChannelNames(const QStringList& names) {
    if (names != m_state.ChannelNames) {
        m_state.ChannelNames = names;
        emit channelNamesChanged();
    }
}

void ProjectDocument::setMusic(const std::optional<ProjectMusic>& music) {
    // Equal music is dropped here, so choosing the same file and settings again does not add an
    // empty step.
    if (music != m_music.music()) {
        push(new MusicStep(*this, m_music.music(), music));
    }
}

void ProjectDocument::putMusic(const std::optional<ProjectMusic>& music) {
    // The music steps call this for undo and redo too, so the missing mark goes with each of these
    // changes and does not come back on undo.
    m_musicMissing = false;
    m_music.apply(music);
}

std::optional<ManagerList::Refusal> ProjectDocument::addToManager(const QString& path) {
    std::optional<ManagerList::Refusal> refusal = m_manager.refusal(path);
    if (!refusal) {
        push(new ManagerEntryStep(*this, true, m_state.ManagerCount, path));
    }
    return refusal;
}

bool ProjectDocument::removeFromManager(int line) {
    const QString path = m_state.ManagerPaths[std::clamp(line + 1, 0, MainModule::SlotCount - 1)];
    if (!m_manager.holds(line)) {
        return false;
    }
    push(new ManagerEntryStep(*this, false, line, path));
    return true;
}

TrackModel::DropResult ProjectDocument::drop(int managerLine) {
    const TrackModel::DropResult result = m_track.dropCheck(managerLine);
    if (result == TrackModel::DropResult::Added) {
        push(new TrackEntryStep(*this, TrackEntryStep::Kind::Dropped, m_state.TrackCount,
                                m_state.ManagerPaths[managerLine + 1],
                                m_state.ManagerNames[managerLine + 1]));
    }
    return result;
}

void ProjectDocument::click(int column) {
    if (m_track.columns().empty()) {
        return;
    }
    m_track.click(column);
    // The model may have clamped the column, so the signal carries the one that became current,
    // not the argument.
    emit columnShown(m_track.current());
}

bool ProjectDocument::deleteCurrent() {
    if (m_state.TrackCount == 0) {
        return false;
    }
    const int column = std::max(m_track.current(), 0);
    push(new TrackEntryStep(*this, TrackEntryStep::Kind::Deleted, column,
                            m_state.TrackPaths[column + 1], m_state.TrackNames[column + 1]));
    return true;
}

bool ProjectDocument::moveLeft() {
    const int from = m_track.current();
    if (from < 1 || from >= m_state.TrackCount) {
        return false;
    }
    push(new TrackMoveStep(*this, from, from - 1));
    return true;
}

bool ProjectDocument::moveRight() {
    const int from = m_track.current();
    if (from < 0 || from + 1 >= m_state.TrackCount) {
        return false;
    }
    push(new TrackMoveStep(*this, from, from + 1));
    return true;
}

bool ProjectDocument::dragTo(int from, int before) {
    const int count = int(m_track.columns().size());
    if (from < 0 || from >= count || before < 0 || before > count) {
        return false;
    }
    const int to = before > from ? before - 1 : before;
    if (to == from) {
        return false;
    }
    push(new TrackMoveStep(*this, from, to, TrackMoveStep::Kind::Dragged));
    return true;
}

void ProjectDocument::zoom(int i) {
    m_track.zoom(i);
    // Zooming labels the columns again from the files' headers, so the total can change here
    // although no entry did.
    syncTotal();
    emit zoomChanged(m_state.TrackZoom);
}

void ProjectDocument::armManager(bool armed) {
    m_state.DragArmed = armed;
}

void ProjectDocument::resetZoom() {
    m_track.resetZoom();
    syncTotal();
    emit zoomChanged(m_state.TrackZoom);
}

void ProjectDocument::newProject(uint8_t type) {
    // Runs first because it clears the history; the music is then emptied directly, without a step
    // that could be undone.
    replace(ProjectData{type, {}, {}}, false);
    setFileName({});
    m_musicMissing = false;
    m_music.replace({});
}

void ProjectDocument::open(const ProjectData& project) {
    replace(project, true);
}

void ProjectDocument::restore(const ProjectCopy& copy, const QString& original) {
    replace(copy.project, true);
    setFileName(original);
    m_music.replace(copy.sidecar);
    putChannelNames(copy.sidecar.channels);
    m_musicMissing = copy.sidecar.music && !QFileInfo::exists(copy.sidecar.music->file);
    forgetClean();
    m_state.ProjectDirty = true;
}

ProjectCopy ProjectDocument::copy() const {
    return ProjectCopy{ProjectData::fromState(m_state), sidecar()};
}

void ProjectDocument::replace(const ProjectData& project, bool opened) {
    // Until it is read or written again, no sidecar on disk is known to be the project's.
    knowSidecar({}, {});
    project.applyTo(m_state);
    m_track.projectChanged();
    syncTotal();
    clearSteps();
    // Whatever the project before it was, the new one is what its file holds (or nothing yet).
    // An empty history keeps its clean state through a clear, so it is set here.
    setClean();
    m_state.ProjectDirty = false;
    // The names come with the sidecar, read after the project file.
    putChannelNames({});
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

void ProjectDocument::appendTrackEntry(const QString& path, const QString& name) {
    m_track.append(path, name);
    syncTotal();
    emit trackAdded(m_state.TrackCount - 1);
}

void ProjectDocument::putTrackEntry(int column, const QString& path, const QString& name) {
    m_track.insertAt(column, path, name);
    // The entry may bring its frames back into the total, so the total is shared before the
    // signal, as in drop().
    syncTotal();
    emit trackAdded(column);
}

void ProjectDocument::takeTrackEntry(int column) {
    m_track.removeAt(column);
    syncTotal();
    emit trackRemoved(column);
}

void ProjectDocument::moveTrackEntry(int from, int to) {
    m_track.moveTo(from, to);
    syncTotal();
    emit trackMoved(from, to);
}
