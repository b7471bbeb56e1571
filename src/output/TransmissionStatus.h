#pragma once

#include "OutputThread.h"

#include <QString>
#include <QTime>

// The transmission dialog's status line: what it says and in which tone.
struct TransmissionStatus {
    // Good while no frame is later than the late limit, Late once some are, Failed after an
    // error, Waiting while the device is being opened or a timed start waits.
    enum class Tone { Good, Late, Failed, Waiting };
    QString text;
    Tone tone = Tone::Good;

    static TransmissionStatus running(const OutputThread::Progress& progress, int trackFrames,
                                      int intervalMs);
    static TransmissionStatus failed(const QString& error);
    static TransmissionStatus connecting();
    static TransmissionStatus waiting(const QTime& at, qint64 secondsLeft);
};
