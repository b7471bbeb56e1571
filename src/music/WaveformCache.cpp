#include "WaveformCache.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {
struct Outcome {
    std::optional<Waveform> waveform;
    QString error;
};
} // namespace

WaveformCache::WaveformCache(QObject* parent) : QObject(parent) {}

// A decoding still under way is waited for: it must not outlive the application it reports to.
// None takes more than a moment.
WaveformCache::~WaveformCache() {
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>()) {
        watcher->waitForFinished();
    }
}

bool WaveformCache::request(const QString& path) {
    if (const auto found = m_entries.constFind(path); found != m_entries.cend()) {
        return found->done;
    }
    m_entries.insert(path, Entry{});
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, path] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        m_entries[path] = Entry{true, outcome.waveform, outcome.error};
        emit ready(path);
    });
    watcher->setFuture(QtConcurrent::run([path] {
        Outcome outcome;
        outcome.waveform = computeWaveform(path, &outcome.error);
        return outcome;
    }));
    return false;
}

const Waveform* WaveformCache::waveform(const QString& path) const {
    const auto found = m_entries.constFind(path);
    return found != m_entries.cend() && found->waveform ? &*found->waveform : nullptr;
}

QString WaveformCache::error(const QString& path) const {
    return m_entries.value(path).error;
}
