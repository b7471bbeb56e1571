#pragma once

#include "TimingRing.h"

#include <QFile>
#include <QString>
#include <QStringList>

// The timing log of a run: one comma-separated row per frame, with a decimal point whatever the
// locale. It is a log that grows while the show runs, so it is appended to and flushed as it
// goes rather than saved whole.
class TimingLog {
public:
    // The channels' columns are headed by their names too, where the project gives them.
    explicit TimingLog(const QString& path, const QStringList& channelNames = {})
        : m_file(path), m_channelNames(channelNames) {}

    // Opens the file for appending and writes the header line that starts this run's rows. A
    // file that is there but is no timing log is refused, and left as it is.
    bool open(QString* error);
    // Writes every row waiting in `ring` and flushes. False, with the reason, when the file
    // refuses them.
    bool write(TimingRing& ring, QString* error);

    static QByteArray header(const QStringList& channelNames = {});
    static QByteArray row(const TimingRow& r);

private:
    bool fail(QString* error);

    QFile m_file;
    QStringList m_channelNames;
    QByteArray m_pending;
};
