#include "MusicDocument.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <functional>

namespace {

class SetMusic : public QUndoCommand {
public:
    SetMusic(std::function<void(const std::optional<ProjectMusic>&)> apply,
             std::optional<ProjectMusic> before, std::optional<ProjectMusic> after)
        : QUndoCommand(!after ? QStringLiteral("Убрать музыку")
                       : before && before->file == after->file ? QStringLiteral("Сдвиг музыки")
                                                               : QStringLiteral("Музыка")),
          m_apply(std::move(apply)), m_before(std::move(before)), m_after(std::move(after)) {}
    void undo() override { m_apply(m_before); }
    void redo() override { m_apply(m_after); }

private:
    std::function<void(const std::optional<ProjectMusic>&)> m_apply;
    std::optional<ProjectMusic> m_before;
    std::optional<ProjectMusic> m_after;
};

} // namespace

MusicDocument::MusicDocument(QUndoStack& undo, QObject* parent) : QObject(parent), m_undo(undo) {
    connect(&m_waveforms, &WaveformCache::ready, this, [this](const QString& path) {
        if (music() && music()->file == path) {
            adoptFoundBeats();
            finishFinding();
            emit waveformReady();
        }
    });
}

void MusicDocument::setMusic(const std::optional<ProjectMusic>& music) {
    if (music == m_sidecar.music) {
        return;
    }
    m_undo.push(new SetMusic([this](const std::optional<ProjectMusic>& m) { apply(m); },
                             m_sidecar.music, music));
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
    const bool done = music && m_waveforms.request(music->file);
    if (done && anew) {
        adoptFoundBeats();
    }
    emit musicChanged();
    if (done) {
        emit waveformReady();
    }
}

void MusicDocument::adoptFoundBeats() {
    if (m_sidecar.music && m_sidecar.music->beats.empty() && !m_finding) {
        m_sidecar.music->beats = m_waveforms.beats(m_sidecar.music->file);
        emit beatsChanged();
    }
}

const std::vector<int>& MusicDocument::beats() const {
    static const std::vector<int> none;
    return music() ? music()->beats : none;
}

const Waveform* MusicDocument::waveform() const {
    return music() ? m_waveforms.waveform(music()->file) : nullptr;
}

QString MusicDocument::waveformError() const {
    return music() ? m_waveforms.error(music()->file) : QString();
}
