#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

// The refusal of a device that does not play the project's type.
extern const char* const DeviceMismatchText;

// What a typed field turns into: the value taken, and the text the field must show instead of
// what was typed, when it differs.
struct FieldValue {
    int value;
    std::optional<QString> correctedText;
};
constexpr int MostPasses = 255;
// Passes over the track, 1..MostPasses. A count that rounds to no pass at all counts as one.
FieldValue repeatCountField(const QString& text);
// An hour (limit 23) or a minute or second (limit 59) of a timed start.
FieldValue timeField(const QString& text, int limit);

// The numbers of the COM ports the serial controller can be on.
constexpr int FirstComPort = 1;
constexpr int LastComPort = 10;

// Milliseconds per frame: the speed slider's range and its steps.
constexpr int FirstFrameInterval = 50;
constexpr int LastFrameInterval = 1000;
constexpr int FrameIntervalStep = 50;
// The interval of the steps nearest to `ms`, within the range.
int nearestFrameInterval(int ms);
// Whether `ms` is one of the intervals a run takes.
bool isFrameInterval(int ms);

// The label of the speed slider and the frame counter.
QString intervalLabel(int ms);

// A start at a time of day. The start fires at the first look at the clock on or after that
// time, even if no look falls on that very second; a time already past when the start is armed
// is the same time tomorrow.
class TimedStart {
public:
    void arm(const QDateTime& now, const QTime& at);
    bool reached(const QDateTime& now) const { return now >= m_target; }
    const QDateTime& target() const { return m_target; }

private:
    QDateTime m_target;
};
