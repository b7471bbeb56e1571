#pragma once

#include "BackgroundWorker.h"
#include "MusicAnalysis.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>

// What the run's music files were found to hold, their waveforms and beats, worked out once per
// file on a background worker so the windows never wait for a decoder. Ask with request();
// ready() follows when the waveform (or the reason it could not be made) is there, on the thread
// the cache lives on. The worker runs no event loop; shutDown() (and the destructor) cancel what is
// under way and join it, so nothing reaches a window that is going.
class AnalysisCache : public QObject {
    Q_OBJECT
public:
    explicit AnalysisCache(QObject* parent = nullptr);
    ~AnalysisCache() override;

    // Starts working the file out unless it is done or under way; true when it is done. Only the
    // waveform stays: the samples go once it is drawn, and the player decodes its own copy when
    // the music is first played, so a project that is only looked at holds no decoded music.
    // The beats are looked for only when asked `withBeats` (music that has no marks of its own):
    // a file done without them is worked out again when they are wanted.
    bool request(const QString& path, bool withBeats);
    // The waveform of a file that is done, or nullptr (not asked, under way, or failed).
    const Waveform* waveform(const QString& path) const;
    // Why a file that is done has no waveform; empty otherwise.
    QString error(const QString& path) const;
    // The beats found in a file that is done; none otherwise.
    FoundBeats beats(const QString& path) const;
    // Gives up the work under way and queued and waits for the worker; nothing more is worked out.
    void shutDown();

signals:
    void ready(const QString& path);

private:
    struct Entry {
        bool done = false;
        std::optional<Waveform> waveform;
        QString error;
        FoundBeats beats;
        bool beatsLooked = false; // the beats were looked for (or there is no sound to look in)
        bool beatsWanted = false;
    };
    void post(const QString& path, bool withBeats);
    void deliver(const QString& path, const MusicAnalysis& analysis, bool withBeats);

    QHash<QString, Entry> m_entries;
    std::atomic<bool> m_cancel{false};
    BackgroundWorker m_worker; // last: joined before the rest goes
};
