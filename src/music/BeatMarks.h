#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// Where the project's beat marks fall on the track. Marks are times of the music; the music
// starts `offsetMs` after frame 1 (earlier when negative), so a mark lies at track time
// mark + offset, and frame k (0-based) covers the track time [k, k + 1) × 100 ms.

// The pixel columns, 0 .. width - 1, of the marks inside a track cell `width` pixels wide that
// shows `frames` frames from frame `startFrame` on, by the mapping the waveform uses: a mark sits
// on the column that draws the peak of its moment.
std::vector<int> beatColumns(const std::vector<int>& beatsMs, int offsetMs, qint64 startFrame,
                             int frames, int width);

// The track time at the left edge of pixel column `x` of such a cell, by the same mapping.
qint64 trackMsAtColumn(qint64 startFrame, int frames, int width, int x);
// The mark (music time) drawn nearest pixel column `x` of such a cell, no more than `slack`
// columns from it: the one a click there means.
std::optional<int> beatNearColumn(const std::vector<int>& beatsMs, int offsetMs, qint64 startFrame,
                                  int frames, int width, int x, int slack);

// The mark nearest the track time `trackMs`, numbered from 1 among the marks the show reaches
// (those at or after frame 1), and how far the time is after it (negative before it).
struct NearestBeat {
    int number = 0;
    int distanceMs = 0;
};
std::optional<NearestBeat> nearestBeat(const std::vector<int>& beatsMs, int offsetMs,
                                       qint64 trackMs);
// «Начало: удар 12, +30 мс».
QString beatStartText(const NearestBeat& beat);

// The marks the show reaches: their track time in ms and their track frame (1-based).
struct ShowBeat {
    qint64 ms = 0;
    qint64 frame = 0;
};
std::vector<ShowBeat> showBeats(const std::vector<int>& beatsMs, int offsetMs);

// Lengths in beats, at `intervalMs` a beat and 100 ms a frame: a number of beats comes to
// round(beats × interval / 100 ms) frames, and a number of frames to a fraction of beats.
int framesForBeats(double beats, double intervalMs);
double beatsForFrames(int frames, double intervalMs);
