#pragma once

#include <QString>

#include <optional>

// A length as minutes and seconds, "3:12", the seconds rounded down.
QString musicLengthText(qint64 ms);

// The music's length beside the track's, "Музыка 3:12, трек 2:04"; while the music's length is
// not known yet it shows as "…".
QString musicBesideTrackText(std::optional<qint64> musicMs, int trackFrames);
