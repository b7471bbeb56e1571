/*
 * Turns frame numbers and timing figures into status sentences. The three sentence builders share
 * showTime() for clock times, which takes milliseconds, so callers holding frames or seconds
 * convert first.
 */
#include "TimingText.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace {
const QString Dot = QStringLiteral(" · ");
}

// 124800 ms gives 1248 tenths, then 124 seconds, shown as "2:04", or "2:04,8" with tenths. A
// negative time is shown as zero.
QString showTime(double ms, bool tenths) {
    // Whole units are cut, not rounded, as a clock shows them.
    const long long totalTenths = static_cast<long long>(std::max(ms, 0.0) / 100.0);
    const long long seconds = totalTenths / 10;
    const long long h = seconds / 3600;
    const long long m = seconds / 60 % 60;
    const long long s = seconds % 60;
    // Hours appear only from 3600 seconds on, and only then are minutes padded: 3723 seconds is
    // "1:02:03", 124 seconds is "2:04".
    QString text = h > 0 ? QStringLiteral("%1:%2:%3")
                               .arg(h)
                               .arg(m, 2, 10, QLatin1Char('0'))
                               .arg(s, 2, 10, QLatin1Char('0'))
                         : QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
    if (tenths) {
        text += u',' + QString::number(totalTenths % 10);
    }
    return text;
}

QString millisecondsText(double ms) {
    return oneDecimal(ms) + QStringLiteral(" мс");
}

QString timingStatusText(int frame, int trackFrames, int intervalMs, const TimingFigures& f) {
    // The frame number is widened to double before it is multiplied, so a long show at a long
    // interval can't overflow int. Frame 152 at 100 ms is 15200 ms, shown as "0:15".
    return QStringLiteral("Кадр %1/%2").arg(frame).arg(trackFrames) + Dot +
           showTime(double(frame) * intervalMs) + QStringLiteral(" из ") +
           showTime(double(trackFrames) * intervalMs) + Dot +
           QStringLiteral("опоздания: %1").arg(f.lateFrames) + Dot + QStringLiteral("худшее ") +
           millisecondsText(f.worstLatenessMs);
}

QString waitingText(const QTime& at, qint64 secondsLeft) {
    return QStringLiteral("Ожидание пуска в %1, через %2")
        .arg(at.toString(QStringLiteral("HH:mm:ss")), showTime(double(secondsLeft) * 1000));
}

QString timingSummaryText(const TimingFigures& f) {
    return QStringLiteral("Отправлено кадров: %1").arg(f.framesSent) + Dot +
           QStringLiteral("время ") + showTime(f.elapsedMs, true) + Dot +
           QStringLiteral("опоздания: %1").arg(f.lateFrames) + Dot + QStringLiteral("худшее ") +
           millisecondsText(f.worstLatenessMs) + Dot + QStringLiteral("дрейф ") +
           millisecondsText(f.driftMs);
}
