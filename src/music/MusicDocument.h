#pragma once

#include "AnalysisCache.h"
#include "ProjectSidecar.h"

#include <QObject>

#include <optional>
#include <vector>

class ProjectDocument;

// The open project's music: the sidecar's contents in memory, the waveform of the music attached
// and its beat marks. It is part of the project document, which is the only place it changes:
// attaching, removing, a new offset and the user's edits of the marks are the project's steps, so
// they mark the project changed like any other edit and undo like one. Windows only read it.
// A change of the marks: the marks taken away and those put in among them, and likewise the
// marks that start a bar (each list sorted).
struct BeatChange {
    std::vector<int> out;
    std::vector<int> in;
    std::vector<int> barsOut = {};
    std::vector<int> barsIn = {};

    BeatChange reversed() const { return {in, out, barsIn, barsOut}; }
};

// How the attached music's marks count time: the median interval between them, in ms (0 without
// two marks), and beats to a bar where its bars are marked (the most common count), else 0.
struct BeatTiming {
    double intervalMs = 0;
    int beatsPerBar = 0;
};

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
    void shutDown() { m_analyses.shutDown(); }

    // The attached music's beat marks: the project's own, or (while it has none) the ones the
    // analysis found, which join the project without a step and are saved with it.
    const std::vector<int>& beats() const;
    // The marks among them that start a bar.
    std::vector<int> bars() const;
    // Worked out from the marks whenever asked, so it is never behind them.
    BeatTiming beatTiming() const;

    // What the project document runs: a whole sidecar brought by a project opened or made anew,
    // or the music alone changed by a step.
    void replace(const ProjectSidecar& sidecar);
    void apply(const std::optional<ProjectMusic>& music);

signals:
    void musicChanged();
    // The marks changed without the music changing: an edit, or the analysis's marks adopted.
    void beatsChanged();
    // The waveform of the attached music is worked out, or found unreadable.
    void waveformReady();
    // The marks a finding asked for are there; the project document makes them its step.
    void beatsFound(const FoundBeats& found);

private:
    // The marks change only by the project's steps.
    friend class ProjectDocument;

    void requestWaveform();
    void adoptFoundBeats();
    // Asks the analysis for the attached music's marks; `beatsFound` follows, at once when the
    // analysis is already done.
    void findBeats();
    void finishFinding();
    void swapBeats(const BeatChange& change);

    ProjectSidecar m_sidecar;
    AnalysisCache m_analyses;
    bool m_waveformsWanted = false;
    bool m_finding = false;
};
