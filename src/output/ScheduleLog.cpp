#include "ScheduleLog.h"

#include "FileIo.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString ScheduleLog::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/lumivor/schedule.log");
}

bool ScheduleLog::append(const QString& line, QString* error) const {
    QString ignored;
    // A log that cannot be read (there is none yet) starts anew.
    QByteArray bytes = readFileStart(m_path, 2 * Limit, QStringLiteral("журнала"), &ignored)
                           .value_or(QByteArray());
    bytes += line.toUtf8() + '\n';
    if (bytes.size() > Limit) {
        const qsizetype cut = bytes.indexOf('\n', bytes.size() - Limit);
        bytes.remove(0, cut + 1);
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return saveAtomically(m_path, bytes, error);
}

std::optional<QString> lastScheduleFailure(const QString& path, const QDateTime& since,
                                           const QTimeZone& zone) {
    QString ignored;
    const std::optional<QByteArray> bytes =
        readFileStart(path, 2 * ScheduleLog::Limit, QStringLiteral("журнала"), &ignored);
    if (!bytes) {
        return std::nullopt;
    }
    const QStringList lines = QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const QDate date = QDate::fromString(line->left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(line->mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!date.isValid() || !time.isValid()) {
            continue;
        }
        if (QDateTime(date, time, zone) < since) {
            break;
        }
        if (line->mid(20).startsWith(QStringLiteral("ошибка "))) {
            return line->mid(20);
        }
    }
    return std::nullopt;
}
