#pragma once

#include "TimingMeter.h"

#include <QString>
#include <QTime>

// The words in which the dialog's status line and the play verb tell how a show is doing.

// A time of the show: "0:15", "2:04", "1:02:03"; with `tenths`, "2:04,8".
QString showTime(double ms, bool tenths = false);
// A duration in milliseconds with one decimal and a decimal comma: "0,4 мс".
QString millisecondsText(double ms);

// "Кадр 152/1248 · 0:15 из 2:04 · опоздания: 0 · худшее 0,4 мс": the frame of the pass, where
// that is in the show and how long the show is, the frames later than the late limit and the
// worst lateness.
QString timingStatusText(int frame, int trackFrames, int intervalMs, const TimingFigures& f);
// "Ожидание пуска в 21:30:00, через 0:12".
QString waitingText(const QTime& at, qint64 secondsLeft);
// "Отправлено кадров: 1248 · время 2:04,8 · опоздания: 0 · худшее 0,4 мс · дрейф 0,1 мс".
QString timingSummaryText(const TimingFigures& f);
