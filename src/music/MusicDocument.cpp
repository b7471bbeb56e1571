#include "MusicDocument.h"

#include <algorithm>
#include <iterator>

MusicDocument::MusicDocument(QObject* parent) : QObject(parent) {
    connect(&m_waveforms, &WaveformCache::ready, this, [this](const QString& path) {
        if (music() && music()->file == path) {
            adoptFoundBeats();
            finishFinding();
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
    m_sidecar = {};
    m_sidecar.otherKeys = sidecar.otherKeys;
    apply(sidecar.music);
}

void MusicDocument::apply(const std::optional<ProjectMusic>& music) {
    // Only music that comes anew takes the analysis's marks: a new offset, or a step over music
    // whose marks were cleared, keeps the marks the step holds.
    const bool anew = music && (!m_sidecar.music || m_sidecar.music->file != music->file);
    m_sidecar.music = music;
    m_finding = false;
    const bool done =
        m_waveformsWanted && music && m_waveforms.request(music->file, music->awaitsBeats());
    if (done && anew) {
        adoptFoundBeats();
    }
    emit musicChanged();
    if (done) {
        emit waveformReady();
    }
}

void MusicDocument::requestWaveform() {
    if (m_waveformsWanted && music() &&
        m_waveforms.request(music()->file, music()->awaitsBeats())) {
        adoptFoundBeats();
        emit waveformReady();
    }
}

const Waveform* MusicDocument::waveform() const {
    return music() ? m_waveforms.waveform(music()->file) : nullptr;
}

QString MusicDocument::waveformError() const {
    return music() ? m_waveforms.error(music()->file) : QString();
}

const std::vector<int>& MusicDocument::beats() const {
    static const std::vector<int> none;
    return music() ? music()->beats : none;
}

void MusicDocument::adoptFoundBeats() {
    if (m_sidecar.music && m_sidecar.music->awaitsBeats() && !m_finding) {
        m_sidecar.music->beats = m_waveforms.beats(m_sidecar.music->file);
        emit beatsChanged();
    }
}

void MusicDocument::findBeats() {
    if (!music()) {
        return;
    }
    m_finding = true;
    if (m_waveforms.request(music()->file, true)) {
        finishFinding();
    }
}

void MusicDocument::finishFinding() {
    if (m_finding && music()) {
        m_finding = false;
        emit beatsFound(m_waveforms.beats(music()->file));
    }
}

void MusicDocument::swapBeats(const std::vector<int>& out, const std::vector<int>& in) {
    std::vector<int>& beats = m_sidecar.music->beats;
    std::vector<int> kept;
    std::set_difference(beats.begin(), beats.end(), out.begin(), out.end(),
                        std::back_inserter(kept));
    beats.clear();
    std::set_union(kept.begin(), kept.end(), in.begin(), in.end(), std::back_inserter(beats));
    // Marks the user's step took all away stay away.
    m_sidecar.music->beatsCleared = beats.empty();
    emit beatsChanged();
}
