#include "MusicDocument.h"

#include "BeatTracker.h"

#include <algorithm>
#include <iterator>

MusicDocument::MusicDocument(QObject* parent) : QObject(parent) {
    connect(&m_analyses, &AnalysisCache::ready, this, [this](const QString& path) {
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
    // Emptying the sidecar first makes apply() take the music as new even when the file is the
    // same.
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
        m_waveformsWanted && music && m_analyses.request(music->file, music->awaitsBeats());
    if (done && anew) {
        adoptFoundBeats();
    }
    emit musicChanged();
    if (done) {
        emit waveformReady();
    }
}

void MusicDocument::requestWaveform() {
    if (m_waveformsWanted && music() && m_analyses.request(music()->file, music()->awaitsBeats())) {
        adoptFoundBeats();
        emit waveformReady();
    }
}

const Waveform* MusicDocument::waveform() const {
    return music() ? m_analyses.waveform(music()->file) : nullptr;
}

QString MusicDocument::waveformError() const {
    return music() ? m_analyses.error(music()->file) : QString();
}

const std::vector<int>& MusicDocument::beats() const {
    static const std::vector<int> none;
    return music() ? music()->beats : none;
}

void MusicDocument::adoptFoundBeats() {
    if (m_sidecar.music && m_sidecar.music->awaitsBeats() && !m_finding) {
        const FoundBeats found = m_analyses.beats(m_sidecar.music->file);
        m_sidecar.music->beats = found.beats;
        m_sidecar.music->bars = found.bars;
        emit beatsChanged();
    }
}

std::vector<int> MusicDocument::bars() const {
    std::vector<int> bars;
    if (music()) {
        for (const int index : music()->barIndices()) {
            bars.push_back(music()->beats[size_t(index)]);
        }
    }
    return bars;
}

BeatTiming MusicDocument::beatTiming() const {
    if (!music()) {
        return {};
    }
    return {medianBeatInterval(beats()), beatsPerBar(music()->barIndices())};
}

void MusicDocument::findBeats() {
    if (!music()) {
        return;
    }
    m_finding = true;
    if (m_analyses.request(music()->file, true)) {
        finishFinding();
    }
}

void MusicDocument::finishFinding() {
    if (m_finding && music()) {
        m_finding = false;
        emit beatsFound(m_analyses.beats(music()->file));
    }
}

namespace {
// Takes the times `out` away from `times` and puts the times `in` among them (all sorted).
void swapTimes(std::vector<int>& times, const std::vector<int>& out, const std::vector<int>& in) {
    std::vector<int> kept;
    std::set_difference(times.begin(), times.end(), out.begin(), out.end(),
                        std::back_inserter(kept));
    times.clear();
    std::set_union(kept.begin(), kept.end(), in.begin(), in.end(), std::back_inserter(times));
}
} // namespace

void MusicDocument::swapBeats(const BeatChange& change) {
    swapTimes(m_sidecar.music->beats, change.out, change.in);
    swapTimes(m_sidecar.music->bars, change.barsOut, change.barsIn);
    // Marks the user's step took all away stay away.
    m_sidecar.music->beatsCleared = m_sidecar.music->beats.empty();
    emit beatsChanged();
}
