#pragma once

#include "ProjectSidecar.h"
#include "WaveformCache.h"

#include <QObject>

#include <optional>

// The open project's music: the sidecar's contents in memory and the waveform of the music
// attached. It is part of the project document, which is the only place it changes: attaching,
// removing and a new offset are the project's steps, so they mark the project changed like any
// other edit and undo like one. Windows only read it.
class MusicDocument : public QObject {
    Q_OBJECT
public:
    explicit MusicDocument(QObject* parent = nullptr);

    const std::optional<ProjectMusic>& music() const { return m_sidecar.music; }
    const ProjectSidecar& sidecar() const { return m_sidecar; }

    // The windows show the music's waveform; the command line's verbs have no use for it, so it
    // is worked out only once asked for, from then on for every music attached.
    void wantWaveforms();
    // The attached music's waveform once worked out; nullptr before, or when it cannot be read
    // (waveformError() then says why).
    const Waveform* waveform() const;
    QString waveformError() const;
    // Gives up the decoding under way and waits for its worker: called before the windows that
    // are told of waveforms go. Nothing more is worked out afterwards.
    void shutDown() { m_waveforms.shutDown(); }

    // What the project document runs: a whole sidecar brought by a project opened or made anew,
    // or the music alone changed by a step.
    void replace(const ProjectSidecar& sidecar);
    void apply(const std::optional<ProjectMusic>& music);

signals:
    void musicChanged();
    // The waveform of the attached music is worked out, or found unreadable.
    void waveformReady();

private:
    void requestWaveform();

    ProjectSidecar m_sidecar;
    WaveformCache m_waveforms;
    bool m_waveformsWanted = false;
};
