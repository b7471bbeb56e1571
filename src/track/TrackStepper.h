#pragma once

#include "Effect.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

struct MainModule;

// Walks a track frame by frame, effect after effect. Each effect file is read whole when the walk
// reaches it (LoadNextFile) and only then. An effect of no frames takes no turn at all, so it
// neither repeats a stale frame nor pushes the track's last frame out.
//
// The paths are copied when the stepper is made, so a stepper can run on another thread than the
// window that owns the track.
class TrackStepper {
public:
    enum class Status { Frame, End, Error };
    struct Step {
        Status status = Status::End;
        std::array<uint8_t, Effect::Channels> values{}; // channel 1 first; valid for Frame
    };

    // A track of a project gives only the project's channels: the others stay 0 whatever the
    // files hold, so no output and no picture lights a lamp the project's device does not have.
    explicit TrackStepper(const MainModule& state);
    explicit TrackStepper(QStringList paths, int channels = Effect::Channels);

    // Back to before the first frame of the track; the next step reads the first effect again.
    void reset();
    // Back to just before track frame `frame` (from 1): the next step gives that frame, or the
    // end when the track is shorter. Only the headers of the effects passed over are read. False
    // when one of them cannot be read; errorText() then says which and why.
    bool seek(int frame);
    // Reads the effect the next frame comes from, unless it is loaded already. False when a file
    // cannot be read; errorText() then says which and why.
    bool prepare();
    // The next frame of the track, the end of the track, or an error that names the file.
    Step next();

    const QString& errorText() const { return m_error; }

private:
    int trackCount() const { return static_cast<int>(m_paths.size()); }
    bool LoadNextFile(int n);

    QStringList m_paths;
    int m_channels;
    Effect m_loaded;
    bool m_isLoaded = false;
    int m_effectIndex = 1; // position in the track (from 1) of the effect the walk is in
    int m_framePos = 0;    // frame of it last given (from 1; 0 before the first)
    QString m_error;
};
