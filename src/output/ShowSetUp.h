#pragma once

#include "MainModule.h"
#include "MusicPlayer.h"
#include "PortIo.h"
#include "ProjectDocument.h"

#include <QString>

#include <functional>
#include <memory>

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
