#include "ProjectStep.h"

#include "ProjectDocument.h"

#include <utility>

ManagerEntryStep::ManagerEntryStep(ProjectDocument& doc, bool added, int line, const QString& path)
    : ProjectStep(added ? QStringLiteral("Добавить в менеджер")
                        : QStringLiteral("Удалить из менеджера"),
                  doc),
      m_added(added), m_line(line), m_path(path) {}

void ManagerEntryStep::put() {
    m_doc.putManagerEntry(m_line, m_path);
}

void ManagerEntryStep::take() {
    m_doc.takeManagerEntry(m_line);
}

void ManagerEntryStep::redo() {
    m_added ? put() : take();
}

void ManagerEntryStep::undo() {
    m_added ? take() : put();
}

TrackEntryStep::TrackEntryStep(ProjectDocument& doc, Kind kind, int column, const QString& path,
                               const QString& name)
    : ProjectStep(kind == Kind::Dropped ? QStringLiteral("Добавить на трек")
                                        : QStringLiteral("Удалить с трека"),
                  doc),
      m_kind(kind), m_column(column), m_path(path), m_name(name) {}

void TrackEntryStep::redo() {
    if (m_kind == Kind::Dropped) {
        m_doc.appendTrackEntry(m_path, m_name);
    } else {
        m_doc.takeTrackEntry(m_column);
    }
}

void TrackEntryStep::undo() {
    if (m_kind == Kind::Dropped) {
        m_doc.takeTrackEntry(m_column);
    } else {
        m_doc.putTrackEntry(m_column, m_path, m_name);
    }
}

namespace {
QString moveName(int from, int to, TrackMoveStep::Kind kind) {
    if (kind == TrackMoveStep::Kind::Dragged) {
        return QStringLiteral("Переместить эффект");
    }
    return to < from ? QStringLiteral("Влево") : QStringLiteral("Вправо");
}
} // namespace

TrackMoveStep::TrackMoveStep(ProjectDocument& doc, int from, int to, Kind kind)
    : ProjectStep(moveName(from, to, kind), doc), m_from(from), m_to(to) {}

void TrackMoveStep::redo() {
    m_doc.moveTrackEntry(m_from, m_to);
}

void TrackMoveStep::undo() {
    // The swap itself is symmetric, but the model makes its second argument current, so the
    // reversed order brings the selection back to the old column.
    m_doc.moveTrackEntry(m_to, m_from);
}

MusicStep::MusicStep(ProjectDocument& doc, std::optional<ProjectMusic> before,
                     std::optional<ProjectMusic> after)
    : ProjectStep(!after ? QStringLiteral("Убрать музыку")
                  : before && before->file == after->file ? QStringLiteral("Сдвиг музыки")
                                                          : QStringLiteral("Музыка"),
                  doc),
      m_before(std::move(before)), m_after(std::move(after)) {}

void MusicStep::undo() {
    m_doc.putMusic(m_before);
}

void MusicStep::redo() {
    // Unlike a list step, this acts on the first redo too: setMusic has changed nothing before the
    // push.
    m_doc.putMusic(m_after);
}

BeatStep::BeatStep(ProjectDocument& doc, const QString& name, BeatChange change)
    : ProjectStep(name, doc), m_change(std::move(change)) {}

void BeatStep::undo() {
    m_doc.swapBeats(m_change.reversed());
}

void BeatStep::redo() {
    m_doc.swapBeats(m_change);
}

ChannelNamesStep::ChannelNamesStep(ProjectDocument& doc, QStringList before, QStringList after)
    : ProjectStep(QStringLiteral("Имена каналов"), doc), m_before(std::move(before)),
      m_after(std::move(after)) {}

void ChannelNamesStep::undo() {
    m_doc.putChannelNames(m_before);
}

void ChannelNamesStep::redo() {
    m_doc.putChannelNames(m_after);
}
