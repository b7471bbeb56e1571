#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

// A place on the Earth, in degrees: north and east are positive.
struct GeoPlace {
    double lat = 0;
    double lon = 0;
    bool operator==(const GeoPlace&) const = default;
};

enum class SunEvent { Sunrise, Sunset };

// When the sun's centre crosses 0.833° below the horizon (the standard rising and setting: half
// the sun's width and the bending of the light by the air) on the day `date` is where `place`
// is, from the sun's place on its apparent path; a minute or better through this century. The
// instant is in UTC. Nothing on a day the sun stays up or stays down all day there.
// `upAllDay`, when given, tells which of the two a day without the event is.
std::optional<QDateTime> sunTime(const QDate& date, const GeoPlace& place, SunEvent event,
                                 bool* upAllDay = nullptr);
