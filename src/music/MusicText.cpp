/*
 * Formats music and track lengths for display.
 */
#include "MusicText.h"

#include "Waveform.h"

QString musicLengthText(qint64 ms) {
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    // Minutes run on past the hour and seconds take two digits: 3725000 ms gives 62:05.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString musicBesideTrackText(std::optional<qint64> musicMs, int trackFrames) {
    return QStringLiteral("Музыка %1, трек %2")
        .arg(musicMs ? musicLengthText(*musicMs) : QStringLiteral("…"),
             musicLengthText(qint64(trackFrames) * Waveform::FrameMs));
}
