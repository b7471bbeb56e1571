/*
 * Converts beat marks between music time, track time, frames and pixel columns. The functions
 * share no state, only the same mapping, so drawing a mark and finding it under a click agree.
 * Those that search by lower_bound need the marks sorted in ascending order.
 */
#include "BeatMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr qint64 FrameMs = 100;
} // namespace

std::vector<int> beatColumns(const std::vector<int>& beatsMs, int offsetMs, qint64 startFrame,
                             int frames, int width) {
    std::vector<int> columns;
    if (frames <= 0 || width <= 0) {
        return columns;
    }
    const qint64 from = startFrame * FrameMs;
    const qint64 to = (startFrame + frames) * FrameMs;
    // The marks are sorted, so only the ones inside the cell are looked at.
    auto it = std::lower_bound(beatsMs.begin(), beatsMs.end(), from - offsetMs,
                               [](int beat, qint64 ms) { return beat < ms; });
    for (; it != beatsMs.end() && qint64(*it) + offsetMs < to; ++it) {
        const qint64 inCell = qint64(*it) + offsetMs - from;
        // Rounds down: in a cell of 10 frames and 200 pixels, a mark 333 ms in falls on column 66.
        const int x = int(inCell * width / (qint64(frames) * FrameMs));
        // Sorted marks give columns that never decrease, so comparing with the last one removes
        // every duplicate.
        if (columns.empty() || columns.back() != x) {
            columns.push_back(x);
        }
    }
    return columns;
}

// Rounds up, the inverse of the rounding down in beatColumns(). With 10 frames over 300 pixels,
// column 1 starts at 4 ms, since 3 ms still maps to column 0. The width must be above zero.
qint64 trackMsAtColumn(qint64 startFrame, int frames, int width, int x) {
    const qint64 cellMs = qint64(frames) * FrameMs;
    // The first whole ms whose column is x, as beatColumns() gives columns.
    return startFrame * FrameMs + (qint64(x) * cellMs + width - 1) / width;
}

std::optional<int> beatNearColumn(const std::vector<int>& beatsMs, int offsetMs, qint64 startFrame,
                                  int frames, int width, int x, int slack) {
    if (frames <= 0 || width <= 0) {
        return std::nullopt;
    }
    const qint64 from = trackMsAtColumn(startFrame, frames, width, std::max(0, x - slack));
    const qint64 to = trackMsAtColumn(startFrame, frames, width, std::min(width, x + slack + 1));
    std::optional<int> best;
    // One more than the slack, so with the strict comparison below a mark exactly slack columns
    // away still counts, and of two equally near the earlier wins.
    int bestDistance = slack + 1;
    auto it = std::lower_bound(beatsMs.begin(), beatsMs.end(), from - offsetMs,
                               [](int beat, qint64 ms) { return beat < ms; });
    for (; it != beatsMs.end() && qint64(*it) + offsetMs < to; ++it) {
        const qint64 inCell = qint64(*it) + offsetMs - startFrame * FrameMs;
        const int column = int(inCell * width / (qint64(frames) * FrameMs));
        if (std::abs(column - x) < bestDistance) {
            bestDistance = std::abs(column - x);
            best = *it;
        }
    }
    return best;
}

std::optional<NearestBeat> nearestBeat(const std::vector<int>& beatsMs, int offsetMs,
                                       qint64 trackMs) {
    // The first mark at track time 0 or later; numbering starts from it.
    const auto first = std::lower_bound(beatsMs.begin(), beatsMs.end(), -offsetMs);
    if (first == beatsMs.end()) {
        return std::nullopt;
    }
    auto after = std::lower_bound(first, beatsMs.end(), trackMs - offsetMs,
                                  [](int beat, qint64 ms) { return beat < ms; });
    auto best = after;
    // If no mark follows the time, the last one is taken, which exists because first is not the
    // end. A tie goes to the earlier mark: at 750 ms between marks at 500 and 1000 with no offset,
    // the result is number 1, distance 250.
    if (after == beatsMs.end() || (after != first && trackMs - (qint64(*(after - 1)) + offsetMs) <=
                                                         qint64(*after) + offsetMs - trackMs)) {
        best = after - 1;
    }
    return NearestBeat{int(best - first) + 1, int(trackMs - (qint64(*best) + offsetMs))};
}

QString beatStartText(const NearestBeat& beat) {
    // A negative distance already prints its own minus.
    const QString sign = beat.distanceMs > 0 ? QStringLiteral("+") : QString();
    return QStringLiteral("Начало: удар %1, %2%3 мс")
        .arg(beat.number)
        .arg(sign)
        .arg(beat.distanceMs);
}

std::vector<ShowBeat> showBeats(const std::vector<int>& beatsMs, int offsetMs) {
    std::vector<ShowBeat> beats;
    for (const int beat : beatsMs) {
        const qint64 ms = qint64(beat) + offsetMs;
        if (ms >= 0) {
            // Frames count from 1, so 250 ms lies in frame 3; the check above keeps negative times
            // out of the division.
            beats.push_back({ms, ms / FrameMs + 1});
        }
    }
    return beats;
}

// Three beats of 450 ms make 13.5 frames, rounded to 14; beatsForFrames() turns 14 back into about
// 3.11, so a round trip need not be exact.
int framesForBeats(double beats, double intervalMs) {
    return int(std::lround(beats * intervalMs / double(FrameMs)));
}

double beatsForFrames(int frames, double intervalMs) {
    return intervalMs > 0 ? double(frames) * double(FrameMs) / intervalMs : 0;
}
