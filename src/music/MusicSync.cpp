/*
 * Compares the music's due place with its actual one and decides whether it plays, waits or is
 * moved.
 */
#include "MusicSync.h"

#include <cmath>

MusicStep MusicSync::step(qint64 trackMs, const PlayerReading& player) const {
    MusicStep step;
    step.rate = rate();
    if (!player.ready) {
        return step;
    }
    const qint64 place = placeAt(trackMs);
    const bool over = m_durationMs > 0 && place >= m_durationMs;
    if (over) {
        return step;
    }
    // Before its start the music waits at its beginning.
    const qint64 target = std::max<qint64>(place, 0);
    step.play = place >= 0;
    if (!step.play) {
        // Rounded up so the start is not early: a place of -151 at rate 2 waits 76 ms.
        step.startInMs = std::llround(std::ceil(double(-place) / step.rate));
    }
    if (std::abs(player.positionMs - target) > ToleranceMs) {
        step.seekTo = target;
    }
    return step;
}
