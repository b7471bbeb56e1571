#pragma once

#include "Waveform.h"

#include <QHash>
#include <QObject>
#include <QString>

// The waveforms of the run, worked out once per file on a background thread so the windows never
// wait for a decoder. Ask with request(); ready() follows when the waveform (or the reason it
// could not be made) is there, on the thread the cache lives on.
class WaveformCache : public QObject {
    Q_OBJECT
public:
    explicit WaveformCache(QObject* parent = nullptr);
    ~WaveformCache() override;

    // Starts working the file out unless it is done or under way; true when it is done.
    bool request(const QString& path);
    // The waveform of a file that is done, or nullptr (not asked, under way, or failed).
    const Waveform* waveform(const QString& path) const;
    // Why a file that is done has no waveform; empty otherwise.
    QString error(const QString& path) const;

signals:
    void ready(const QString& path);

private:
    struct Entry {
        bool done = false;
        std::optional<Waveform> waveform;
        QString error;
    };
    QHash<QString, Entry> m_entries;
};
