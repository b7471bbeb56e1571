#include "SolarTimes.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Deg = std::numbers::pi / 180.0;

// A model of its own to check against: the sun's altitude at any instant from the fuller
// series of the sun's path (Julian centuries, the orbit's eccentricity, three terms of the
// equation of centre, the nutation of the apparent longitude), and the crossing of -0.833°
// found by stepping a minute at a time and halving, not by a formula for the hour angle.
double altitude(double jd, double lat, double lon) {
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double c = std::sin(m * Deg) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                     std::sin(2 * m * Deg) * (0.019993 - 0.000101 * t) +
                     std::sin(3 * m * Deg) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(omega * Deg);
    const double eps0 =
        23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double eps = eps0 + 0.00256 * std::cos(omega * Deg);
    const double decl = std::asin(std::sin(eps * Deg) * std::sin(lambda * Deg));
    const double y = std::pow(std::tan(eps * Deg / 2), 2);
    const double eqTime =
        4 / Deg *
        (y * std::sin(2 * l0 * Deg) - 2 * e * std::sin(m * Deg) +
         4 * e * y * std::sin(m * Deg) * std::cos(2 * l0 * Deg) -
         0.5 * y * y * std::sin(4 * l0 * Deg) - 1.25 * e * e * std::sin(2 * m * Deg));
    const double utcMinutes = std::fmod(jd + 0.5, 1.0) * 1440.0;
    const double trueSolar = std::fmod(utcMinutes + eqTime + 4 * lon + 2880.0, 1440.0);
    const double hourAngle = trueSolar / 4 - 180;
    const double cosZenith = std::sin(lat * Deg) * std::sin(decl) +
                             std::cos(lat * Deg) * std::cos(decl) * std::cos(hourAngle * Deg);
    return 90 - std::acos(std::clamp(cosZenith, -1.0, 1.0)) / Deg;
}

// The crossing within the half day before (sunrise) or after (sunset) the place's mean noon.
std::optional<double> modelCrossing(const QDate& date, double lat, double lon, SunEvent event) {
    const double midnight =
        2440587.5 + QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() / 86400.0;
    const double noon = midnight + 0.5 - lon / 360.0;
    const double step = 1.0 / 1440.0;
    const double dir = event == SunEvent::Sunrise ? -1.0 : 1.0;
    const auto above = [&](double jd) { return altitude(jd, lat, lon) > -0.833; };
    for (int k = 0; k < 720; ++k) {
        const double a = noon + dir * k * step;
        const double b = noon + dir * (k + 1) * step;
        if (above(a) && !above(b)) {
            double lo = a;
            double hi = b;
            for (int i = 0; i < 30; ++i) {
                const double mid = (lo + hi) / 2;
                (above(mid) ? lo : hi) = mid;
            }
            return (lo + hi) / 2;
        }
    }
    return std::nullopt;
}

// Whether the sun's highest or lowest point of the day is within a tenth of a degree of the
// altitude of rising and setting.
bool grazes(const QDate& date, double lat, double lon) {
    const double midnight =
        2440587.5 + QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() / 86400.0;
    const double noon = midnight + 0.5 - lon / 360.0;
    for (const double at : {noon - 0.5, noon, noon + 0.5}) {
        if (std::abs(altitude(at, lat, lon) + 0.833) < 0.1) {
            return true;
        }
    }
    return false;
}

} // namespace

// Every day of a year at three places, one of them north of the polar circle, where the sun
// neither sets in summer nor rises in winter.
TEST(SolarTimes, RisingAndSettingAgreeWithAnotherModelWithinAMinuteOverAYear) {
    const struct {
        const char* name;
        double lat;
        double lon;
    } places[] = {{"Москва", 55.75, 37.62}, {"Сидней", -33.87, 151.21}, {"Тромсё", 69.65, 18.96}};
    for (const auto& p : places) {
        int polar = 0;
        int grazing = 0;
        for (QDate d(2027, 1, 1); d.year() == 2027; d = d.addDays(1)) {
            for (const SunEvent event : {SunEvent::Sunrise, SunEvent::Sunset}) {
                const std::optional<QDateTime> got = sunTime(d, {p.lat, p.lon}, event);
                const std::optional<double> model = modelCrossing(d, p.lat, p.lon, event);
                if (grazes(d, p.lat, p.lon)) {
                    // The sun only touches the horizon: whether it crosses and when is not
                    // known to a minute by any model.
                    ++grazing;
                    continue;
                }
                ASSERT_EQ(got.has_value(), model.has_value())
                    << p.name << ' ' << d.toString(Qt::ISODate).toStdString();
                if (!got) {
                    ++polar;
                    continue;
                }
                const double modelSecs = (*model - 2440587.5) * 86400.0;
                EXPECT_LT(std::abs(got->toSecsSinceEpoch() - modelSecs), 60.0)
                    << p.name << ' ' << d.toString(Qt::ISODate).toStdString();
            }
        }
        EXPECT_LE(grazing, 16) << p.name;
        if (p.lat > 66.57) {
            EXPECT_GT(polar, 100) << p.name;
        } else {
            EXPECT_EQ(polar, 0) << p.name;
        }
    }
}
