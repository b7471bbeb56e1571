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

    // The user's edits of the marks, each one step of the project named as the program names
    // it; false (and no step) when there is nothing to do. Times are music time, in ms.
    bool tapBeat(int musicMs);           // «Удар»: a new mark, to 10 ms
    bool removeBeat(int musicMs);        // «Удалить удар»: the mark at that time
    bool moveBeat(int fromMs, int toMs); // «Сдвинуть удар»
    bool clearBeats();                   // «Очистить удары»
    // «Найти удары»: the marks the analysis finds replace the project's, now or (while it is
    // still working) as soon as it is done.
    void findBeats();

signals:
    void musicChanged();
    // The marks changed without the music changing: an edit, or the analysis's marks adopted.
    void beatsChanged();
    // The waveform of the attached music is worked out, or found unreadable.
    void waveformReady();

private:
    void apply(const std::optional<ProjectMusic>& music);
    void adoptFoundBeats();
    // Takes `out` away from the marks and puts `in` among them; the step's own operation.
    void swapBeat(std::optional<int> out, std::optional<int> in);
    void putBeats(const std::vector<int>& beats);
    void pushBeats(const QString& name, std::vector<int> beats);
    void finishFinding();

    QUndoStack& m_undo;
    ProjectSidecar m_sidecar;
    bool m_finding = false;
    WaveformCache m_waveforms;
};
