#pragma once

#include <QtGlobal>

#include <optional>

// What the player says of the music at one moment.
struct PlayerReading {
    bool ready = false; // loaded, so that it can be placed and started
    bool playing = false;
    qint64 positionMs = 0;
};

// What the music should do at that moment.
struct MusicStep {
    bool play = false;
    std::optional<qint64> seekTo;
    double rate = 1.0;
    // Music that is still to begin begins this many milliseconds of real time from now, most
    // likely between two frames; whoever plays it starts it then rather than a frame late.
    std::optional<qint64> startInMs;

    bool operator==(const MusicStep&) const = default;
};

// Keeps the music in step with the lamps. The frame clock is the master: the music follows it and
// never the other way round. Track time runs at the normal speed of 100 ms a frame from the start
// of frame 1 of the pass; the music's place is that time less the offset, and it plays at the
// rate 100 / interval, so at 50 ms a frame it runs twice as fast. A music more than 40 ms from its
// place is moved there; a smaller difference is left alone, as moving it would be heard.
class MusicSync {
public:
    static constexpr qint64 ToleranceMs = 40;
    static constexpr int NormalIntervalMs = 100;

    explicit MusicSync(int offsetMs = 0) : m_offsetMs(offsetMs) {}

    void setOffset(int ms) { m_offsetMs = ms; }
    void setInterval(int ms) { m_intervalMs = ms > 0 ? ms : NormalIntervalMs; }
    // 0 while the length is not known: the music is then never taken to be over.
    void setDuration(qint64 ms) { m_durationMs = ms; }

    double rate() const { return double(NormalIntervalMs) / m_intervalMs; }
    // Track time of frame k of a pass (from 1) at the moment it is shown.
    static qint64 trackTimeOfFrame(int frame) { return qint64(frame - 1) * NormalIntervalMs; }
    // Where the music should be at that track time; before 0 it has not started yet.
    qint64 placeAt(qint64 trackMs) const { return trackMs - m_offsetMs; }

    MusicStep step(qint64 trackMs, const PlayerReading& player) const;

private:
    int m_offsetMs = 0;
    int m_intervalMs = NormalIntervalMs;
    qint64 m_durationMs = 0;
};
