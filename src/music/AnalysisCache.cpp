#include "AnalysisCache.h"

#include <QMetaObject>

AnalysisCache::AnalysisCache(QObject* parent) : QObject(parent) {}

AnalysisCache::~AnalysisCache() {
    shutDown();
}

void AnalysisCache::shutDown() {
    m_cancel = true;
    m_worker.join();
}

bool AnalysisCache::request(const QString& path, bool withBeats) {
    if (const auto found = m_entries.find(path); found != m_entries.end()) {
        if (withBeats && !found->beatsLooked && !found->beatsWanted) {
            found->beatsWanted = true;
            if (found->done) {
                found->done = false;
                post(path, true);
            }
        }
        return found->done;
    }
    if (m_cancel) {
        return false;
    }
    Entry entry;
    entry.beatsWanted = withBeats;
    m_entries.insert(path, entry);
    post(path, withBeats);
    return false;
}

void AnalysisCache::post(const QString& path, bool withBeats) {
    if (m_cancel) {
        return;
    }
    m_worker.post([this, path, withBeats] {
        auto analysis = std::make_shared<MusicAnalysis>(analyseMusic(path, withBeats, &m_cancel));
        if (m_cancel) {
            return;
        }
        // Queued to the cache itself: a call still on its way when the cache goes is dropped with
        // it, and none is posted after shutDown() has joined the worker.
        QMetaObject::invokeMethod(
            this, [this, path, analysis, withBeats] { deliver(path, *analysis, withBeats); },
            Qt::QueuedConnection);
    });
}

void AnalysisCache::deliver(const QString& path, const MusicAnalysis& analysis, bool withBeats) {
    Entry& entry = m_entries[path];
    entry.waveform = analysis.waveform;
    entry.error = analysis.error;
    if (withBeats || !analysis.error.isEmpty()) {
        entry.beats = analysis.beats;
        entry.beatsLooked = true;
    }
    // The beats were asked for while the waveform alone was being worked out.
    if (entry.beatsWanted && !entry.beatsLooked) {
        post(path, true);
        return;
    }
    entry.done = true;
    emit ready(path);
}

const Waveform* AnalysisCache::waveform(const QString& path) const {
    const auto found = m_entries.constFind(path);
    return found != m_entries.cend() && found->waveform ? &*found->waveform : nullptr;
}

QString AnalysisCache::error(const QString& path) const {
    return m_entries.value(path).error;
}

FoundBeats AnalysisCache::beats(const QString& path) const {
    return m_entries.value(path).beats;
}
