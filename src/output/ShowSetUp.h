#pragma once

#include "LiveRun.h"
#include "MainModule.h"
#include "MusicPlayer.h"
#include "PortIo.h"
#include "ProjectDocument.h"
#include "RigDocument.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// How a run says what is wrong and goes on: one line for its user.
using ShowTell = std::function<void(const QString& message)>;

// What of a project a run takes besides its track.
enum class ShowParts {
    Track,         // the track alone: whatever is wrong with the sidecar is no matter
    TrackAndNames, // the sidecar's channel names too: what is wrong with it is told
    WithMusic,     // and the music, following the frames
};

// The music that follows a run's frames. It is taken only where there is somewhere to play it:
// whatever is wrong with it is told once, and the lamps go on without it.
class RunMusic {
public:
    explicit RunMusic(ShowTell tell);

    void attach(const QString& file, int offsetMs);
    // The music to follow the frames, or none.
    MusicPlayer* player() { return m_player.hasMusic() ? &m_player : nullptr; }

private:
    ShowTell m_tell;
    MusicPlayer m_player;
};

// The project a run of the lamps plays, opened through the document as the main window opens
// it, and its music. Whatever is wrong with the music is told once and the lamps go on without
// it, so every player of a show has the same say about it.
class ShowProject {
public:
    explicit ShowProject(ShowTell tell);

    bool open(const QString& path, ShowParts parts, QString* error);
    const MainModule& state() const { return m_state; }
    // The music that follows the frames, or none.
    MusicPlayer* music() { return m_music.player(); }

private:
    ShowTell m_tell;
    MainModule m_state;
    ProjectDocument m_document{m_state};
    RunMusic m_music;
};

// A show of several projects as a run of it plays it: the show opened whole, every part's device
// read from the show and checked, the parts of its one run, and the show's music. Every player
// of a show opens it here, so that they refuse and play the same shows.
class ShowRig {
public:
    explicit ShowRig(ShowTell tell);

    bool open(const QString& path, QString* error);
    // The show's music, to follow the frames; whatever is wrong with it is told. Without it no
    // music plays: a part's own music is never taken.
    void attachMusic();

    const RigDocument& document() const { return m_rig; }
    // Each part on its own device, in the order of the show's file; they point into document().
    const std::vector<RigRunPart>& parts() const { return m_parts; }
    // With two or more sACN universes, the one whose synchronisation ends every frame; else 0.
    int syncUniverse() const { return m_syncUniverse; }
    bool hasSacn() const { return m_sacn; }
    int intervalMs() const { return m_rig.file().intervalMs; }
    MusicPlayer* music() { return m_music.player(); }
    // Tells when a part of `run`, a run of these parts, loses its device or an effect (the part
    // named), and when its device is back.
    void tellPartChanges(LiveRun& run) const;

private:
    ShowTell m_tell;
    RigDocument m_rig;
    std::vector<RigRunPart> m_parts;
    int m_syncUniverse = 0;
    bool m_sacn = false;
    RunMusic m_music;
};

// The port a run writes to, readied as the window readies it and shut down when this goes: a
// run that ends any way leaves the port layer as it found it. Made before the run that uses it.
class ShowPort {
public:
    ShowPort();
    ~ShowPort();
    ShowPort(const ShowPort&) = delete;
    ShowPort& operator=(const ShowPort&) = delete;

    PortIo& io() { return *m_port; }

private:
    std::unique_ptr<PortIo> m_port;
};
