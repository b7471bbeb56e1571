/*
 * Turns typed text and raw numbers into values a run accepts, and works out when a timed start
 * falls due.
 */
#include "TransmissionRules.h"

#include "NumberText.h"

#include <algorithm>

const char* const DeviceMismatchText =
    "Трансляция невозможна т.к. тип проекта не соответствует выбранному устройству";

FieldValue repeatCountField(const QString& text) {
    const double v = leadingNumber(text);
    // Compared before the cast to int, as a huge double would not fit; 255.4 is already too many
    // and becomes 255.
    if (v > MostPasses) {
        return {MostPasses, QString::number(MostPasses)};
    }
    const int rounded = static_cast<int>(roundHalfEven(v));
    if (rounded <= 0) {
        return {1, QStringLiteral("1")};
    }
    return {rounded, std::nullopt};
}

FieldValue timeField(const QString& text, int limit) {
    const double v = leadingNumber(text);
    if (v < 0) {
        return {0, QStringLiteral("0")};
    }
    if (v > limit) {
        return {limit, QString::number(limit)};
    }
    return {std::min(static_cast<int>(roundHalfEven(v)), limit), std::nullopt};
}

int nearestFrameInterval(int ms) {
    const int within = std::clamp(ms, FirstFrameInterval, LastFrameInterval);
    // Adding half a step before the whole division rounds to the nearest step, ties upwards: 74
    // gives 50, 75 gives 100.
    return (within + FrameIntervalStep / 2) / FrameIntervalStep * FrameIntervalStep;
}

bool isFrameInterval(int ms) {
    return nearestFrameInterval(ms) == ms;
}

QString intervalLabel(int ms) {
    return QString::number(ms) + QStringLiteral("ms");
}

void TimedStart::arm(const QDateTime& now, const QTime& at) {
    m_target = QDateTime(now.date(), at);
    // Arming at exactly the chosen second also means tomorrow, so a start never fires at the
    // moment it is armed.
    if (m_target <= now) {
        m_target = m_target.addDays(1);
    }
}
