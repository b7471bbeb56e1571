#pragma once

#include "ProjectSidecar.h"
#include "WaveformCache.h"

#include <QObject>

#include <optional>

class QUndoStack;

// The open project's music: the sidecar's contents in memory and the waveform of the music
// attached. Attaching, removing and a new offset are each one step on the project's undo stack,
// so they mark the project changed like any other edit and undo like one.
class MusicDocument : public QObject {
    Q_OBJECT
public:
    explicit MusicDocument(QUndoStack& undo, QObject* parent = nullptr);

    const std::optional<ProjectMusic>& music() const { return m_sidecar.music; }
    const ProjectSidecar& sidecar() const { return m_sidecar; }
    // One undoable step; nothing when the music stays as it is.
    void setMusic(const std::optional<ProjectMusic>& music);
    // A project opened or made anew brings its own music; that is not a step.
    void replace(const ProjectSidecar& sidecar);

    // The attached music's waveform once worked out; nullptr before, or when it cannot be read
    // (waveformError() then says why).
    const Waveform* waveform() const;
    QString waveformError() const;
    // Gives up the decoding under way and waits for its worker: called before the windows that
    // are told of waveforms go. Nothing more is worked out afterwards.
    void shutDown() { m_waveforms.shutDown(); }

    // The attached music's beat marks: the project's own, or (while it has none) the ones the
    // analysis found, which join the project without a step and are saved with it.
    const std::vector<int>& beats() const;

signals:
    void musicChanged();
    // The waveform of the attached music is worked out, or found unreadable.
    void waveformReady();

private:
    void apply(const std::optional<ProjectMusic>& music);
    void adoptFoundBeats();

    QUndoStack& m_undo;
    ProjectSidecar m_sidecar;
    WaveformCache m_waveforms;
};
