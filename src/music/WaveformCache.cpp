#include "WaveformCache.h"

#include <QMetaObject>

WaveformCache::WaveformCache(QObject* parent) : QObject(parent) {}

WaveformCache::~WaveformCache() {
    shutDown();
}

void WaveformCache::shutDown() {
    // The flag is set before join() so that the analysis under way, which is given its address,
    // can stop early.
    m_cancel = true;
    m_worker.join();
}

bool WaveformCache::request(const QString& path) {
    if (const auto found = m_entries.constFind(path); found != m_entries.cend()) {
        return found->done;
    }
    if (m_cancel) {
        return false;
    }
    m_entries.insert(path, Entry{});
    m_worker.post([this, path] {
        auto analysis = std::make_shared<MusicAnalysis>(analyseMusic(path, &m_cancel));
        if (m_cancel) {
            return;
        }
        // Queued to the cache itself: a call still on its way when the cache goes is dropped with
        // it, and none is posted after shutDown() has joined the worker.
        QMetaObject::invokeMethod(
            this, [this, path, analysis] { deliver(path, *analysis); }, Qt::QueuedConnection);
    });
    return false;
}

void WaveformCache::deliver(const QString& path, const MusicAnalysis& analysis) {
    m_entries[path] = Entry{true, analysis.waveform, analysis.error, analysis.beats};
    emit ready(path);
}

// The pointer leads into the hash, so it must not be kept across a later request().
const Waveform* WaveformCache::waveform(const QString& path) const {
    const auto found = m_entries.constFind(path);
    return found != m_entries.cend() && found->waveform ? &*found->waveform : nullptr;
}

QString WaveformCache::error(const QString& path) const {
    return m_entries.value(path).error;
}

std::vector<int> WaveformCache::beats(const QString& path) const {
    return m_entries.value(path).beats;
}
