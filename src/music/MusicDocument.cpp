#include "MusicDocument.h"

MusicDocument::MusicDocument(QObject* parent) : QObject(parent) {
    connect(&m_waveforms, &WaveformCache::ready, this, [this](const QString& path) {
        if (music() && music()->file == path) {
            emit waveformReady();
        }
    });
}

void MusicDocument::wantWaveforms() {
    if (!m_waveformsWanted) {
        m_waveformsWanted = true;
        requestWaveform();
    }
}

void MusicDocument::replace(const ProjectSidecar& sidecar) {
    m_sidecar = sidecar;
    apply(sidecar.music);
}

void MusicDocument::apply(const std::optional<ProjectMusic>& music) {
    m_sidecar.music = music;
    emit musicChanged();
    requestWaveform();
}

void MusicDocument::requestWaveform() {
    if (m_waveformsWanted && music() && m_waveforms.request(music()->file)) {
        emit waveformReady();
    }
}

const Waveform* MusicDocument::waveform() const {
    return music() ? m_waveforms.waveform(music()->file) : nullptr;
}

QString MusicDocument::waveformError() const {
    return music() ? m_waveforms.error(music()->file) : QString();
}
