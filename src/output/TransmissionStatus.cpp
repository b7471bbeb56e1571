/*
 * Pairs each state's text with its tone, so that the two are always chosen together; the wording
 * of running and waiting comes from TimingText.
 */
#include "TransmissionStatus.h"

#include "TimingText.h"

TransmissionStatus TransmissionStatus::running(const OutputThread::Progress& p, int trackFrames,
                                               int intervalMs) {
    // The tone follows the count of late frames, not the latest one, so punctual frames afterwards
    // don't turn it back to Good.
    return {timingStatusText(p.framesShown, trackFrames, intervalMs, p.timing),
            p.timing.lateFrames > 0 ? Tone::Late : Tone::Good};
}

TransmissionStatus TransmissionStatus::failed(const QString& error) {
    // One line: the message box has shown the whole text already.
    return {QString(error).replace(u'\n', u' '), Tone::Failed};
}

TransmissionStatus TransmissionStatus::connecting() {
    return {QStringLiteral("Соединение…"), Tone::Waiting};
}

TransmissionStatus TransmissionStatus::waiting(const QTime& at, qint64 secondsLeft) {
    return {waitingText(at, secondsLeft), Tone::Waiting};
}
