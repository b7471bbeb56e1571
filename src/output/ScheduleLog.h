#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The runner's event lines kept on disk, beyond the terminal or the journal: the same lines, each
// beginning with its date and time, and only the last megabyte of them.
class ScheduleLog {
public:
    static constexpr qint64 Limit = 1 << 20;

    explicit ScheduleLog(QString path) : m_path(std::move(path)) {}
    // schedule.log in the user's state folder ($XDG_STATE_HOME/lumivor).
    static QString defaultPath();

    // Adds one line; the file is rewritten whole (atomically), its oldest lines dropped past the
    // limit. False with the reason when it cannot be written.
    bool append(const QString& line, QString* error) const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// The last failure told in the log at `path` since `since` (its stamps in `zone`): the line of it
// without its stamp, or nothing.
std::optional<QString> lastScheduleFailure(const QString& path, const QDateTime& since,
                                           const QTimeZone& zone);
