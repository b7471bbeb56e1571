#pragma once

#include "Document.h"
#include "MusicDocument.h"
#include "ProjectSidecar.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ProjectDocument;

// The steps of the project, each named as the program names the action and keeping only a path,
// a name and a position, the music before and after, or the beat marks changed. They change the
// project only through the document's own operations for the entry concerned.
class ProjectStep : public DocumentStep {
protected:
    ProjectStep(const QString& name, ProjectDocument& doc) : DocumentStep(name), m_doc(doc) {}
    ProjectDocument& m_doc;
};

// An effect put on the manager's list at `line`, or taken off it.
class ManagerEntryStep : public ProjectStep {
public:
    ManagerEntryStep(ProjectDocument& doc, bool added, int line, const QString& path);
    void undo() override;
    void redo() override;

private:
    void put();
    void take();

    bool m_added;
    int m_line;
    QString m_path;
};

// An effect dropped on the track's end, or taken off it at `column` with «Удалить».
class TrackEntryStep : public ProjectStep {
public:
    enum class Kind { Dropped, Deleted };
    TrackEntryStep(ProjectDocument& doc, Kind kind, int column, const QString& path,
                   const QString& name);
    void undo() override;
    void redo() override;

private:
    Kind m_kind;
    int m_column;
    QString m_path;
    QString m_name;
};

// The effect at `from` moved to its neighbour `to` with «Влево» or «Вправо», or dragged there
// along the track.
class TrackMoveStep : public ProjectStep {
public:
    enum class Kind { Button, Dragged };
    TrackMoveStep(ProjectDocument& doc, int from, int to, Kind kind = Kind::Button);
    void undo() override;
    void redo() override;

private:
    int m_from;
    int m_to;
};

// Music attached, removed or moved against the frames: the music before and after.
class MusicStep : public ProjectStep {
public:
    MusicStep(ProjectDocument& doc, std::optional<ProjectMusic> before,
              std::optional<ProjectMusic> after);
    void undo() override;
    void redo() override;

private:
    std::optional<ProjectMusic> m_before;
    std::optional<ProjectMusic> m_after;
};

// An edit of the music's beat marks, named as the program names it: the marks it takes away and
// the marks it puts in, and no others, so a tap keeps one mark and a finding only those it
// changes.
class BeatStep : public ProjectStep {
public:
    BeatStep(ProjectDocument& doc, const QString& name, BeatChange change);
    void undo() override;
    void redo() override;

private:
    BeatChange m_change;
};

// The channels' names changed: the list before and after.
class ChannelNamesStep : public ProjectStep {
public:
    ChannelNamesStep(ProjectDocument& doc, QStringList before, QStringList after);
    void undo() override;
    void redo() override;

private:
    QStringList m_before;
    QStringList m_after;
};
