#include "SolarTimes.h"

#include <QTimeZone>

#include <cmath>
#include <numbers>

namespace {

constexpr double Deg = std::numbers::pi / 180.0;
constexpr double Horizon = -0.833; // degrees
constexpr double J2000 = 2451545.0;

double julianDay(const QDateTime& utc) {
    return 2440587.5 + static_cast<double>(utc.toMSecsSinceEpoch()) / 86400000.0;
}

struct SunPlace {
    double declination;    // degrees
    double equationOfTime; // minutes: apparent solar time less mean solar time
};

// The sun's place for a Julian day, from its mean anomaly and longitude with the two largest
// terms of the equation of centre.
SunPlace sunPlace(double jd) {
    const double n = jd - J2000;
    const double g = std::fmod(357.529 + 0.98560028 * n, 360.0) * Deg;
    const double q = std::fmod(280.459 + 0.98564736 * n, 360.0);
    const double l = (q + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * Deg;
    const double e = (23.439 - 0.00000036 * n) * Deg;
    const double ra = std::atan2(std::cos(e) * std::sin(l), std::cos(l)) / Deg;
    double eqt = q - ra; // degrees
    eqt = std::remainder(eqt, 360.0);
    return {std::asin(std::sin(e) * std::sin(l)) / Deg, eqt * 4.0};
}

} // namespace

std::optional<QDateTime> sunTime(const QDate& date, const GeoPlace& place, SunEvent event,
                                 bool* upAllDay) {
    // The day's solar noon at the place is the first guess; each round takes the sun's place
    // at the last guess, which the motion of the sun over half a day makes worth two rounds.
    const double midnight = julianDay(QDateTime(date, QTime(0, 0), QTimeZone::utc()));
    double jd = midnight + 0.5 - place.lon / 360.0;
    const double sign = event == SunEvent::Sunrise ? -1.0 : 1.0;
    for (int round = 0; round < 3; ++round) {
        const SunPlace sun = sunPlace(jd);
        const double phi = place.lat * Deg;
        const double delta = sun.declination * Deg;
        const double cosH = (std::sin(Horizon * Deg) - std::sin(phi) * std::sin(delta)) /
                            (std::cos(phi) * std::cos(delta));
        if (cosH < -1.0 || cosH > 1.0) {
            if (upAllDay) {
                *upAllDay = cosH < -1.0;
            }
            return std::nullopt;
        }
        const double noon = midnight + 0.5 - place.lon / 360.0 - sun.equationOfTime / 1440.0;
        jd = noon + sign * std::acos(cosH) / Deg / 360.0;
    }
    const qint64 ms = std::llround((jd - 2440587.5) * 86400000.0);
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}
