#include "TimingLog.h"

#include "ChannelNames.h"
#include "FileIo.h"

#include <cerrno>

namespace {
// What every run's header begins with, whatever the channels are called.
const QByteArray Columns = "pass,frame,deadline_ms,sent_ms,lateness_ms,ch1";
// Sixteen names of 24 letters of two bytes each, quoted, with room to spare.
constexpr qint64 MostHeaderBytes = 4096;

// A column's heading as CSV has it: quoted when the name holds a comma or a quote.
QByteArray csvField(const QString& text) {
    QByteArray field = text.toUtf8();
    if (field.contains(',') || field.contains('"')) {
        field = '"' + field.replace('"', "\"\"") + '"';
    }
    return field;
}
} // namespace

QByteArray TimingLog::header(const QStringList& channelNames) {
    QByteArray h = "pass,frame,deadline_ms,sent_ms,lateness_ms";
    for (int k = 1; k <= 16; ++k) {
        const QString name = channel_names::nameOf(channelNames, k);
        h += ',' +
             csvField(QStringLiteral("ch%1").arg(k) + (name.isEmpty() ? QString() : u' ' + name));
    }
    return h + '\n';
}

QByteArray TimingLog::row(const TimingRow& r) {
    // QByteArray::number never follows the locale: the decimal point stays a point.
    QByteArray line = QByteArray::number(r.pass) + ',' + QByteArray::number(r.frame) + ',' +
                      QByteArray::number(r.deadlineMs, 'f', 3) + ',' +
                      QByteArray::number(r.sentMs, 'f', 3) + ',' +
                      QByteArray::number(r.sentMs - r.deadlineMs, 'f', 3);
    for (uint8_t level : r.levels) {
        line += ',' + QByteArray::number(level);
    }
    return line + '\n';
}

bool TimingLog::fail(QString* error) {
    const int reason = errno;
    if (error) {
        *error = QStringLiteral("Журнал времени %1 не записывается: %2")
                     .arg(m_file.fileName(), writeFailureText(reason));
    }
    return false;
}

bool TimingLog::open(QString* error) {
    // Opening a named pipe waits for its other end for ever, before the show's first frame.
    if (const QString kind = notRegularFile(m_file.fileName()); !kind.isEmpty()) {
        if (error) {
            *error = QStringLiteral("Журнал времени %1 не записывается: %2")
                         .arg(m_file.fileName(), kind);
        }
        return false;
    }
    // Rows appended to a file of another kind would spoil it: only a timing log is added to.
    QFile before(m_file.fileName());
    if (before.exists() && before.size() > 0 && before.open(QIODevice::ReadOnly) &&
        !before.readLine(MostHeaderBytes).startsWith(Columns)) {
        if (error) {
            *error = QStringLiteral("Файл %1 не журнал времени: его первая строка не заголовок "
                                    "журнала. Укажите новый файл или журнал прошлого вывода.")
                         .arg(m_file.fileName());
        }
        return false;
    }
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return fail(error);
    }
    // Each run's rows start with the header, so that a reader finds where a run begins.
    if (m_file.write(header(m_channelNames)) < 0) {
        return fail(error);
    }
    return m_file.flush() || fail(error);
}

bool TimingLog::write(TimingRing& ring, QString* error) {
    m_pending.clear();
    ring.drain([this](const TimingRow& r) { m_pending += row(r); });
    errno = 0;
    if (m_file.write(m_pending) != m_pending.size() || !m_file.flush()) {
        return fail(error);
    }
    return true;
}
