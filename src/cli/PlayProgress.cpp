/*
 * Turns the progress of a run into text on a stream. Both show and showWaiting go through put,
 * which drops the line when quiet, rewrites it in place on a terminal or appends it to a log.
 * finish ends the line left standing and prints the summary even when quiet.
 */
#include "PlayProgress.h"

#include "TimingText.h"

#include <QtGlobal>

#include <algorithm>

#include <sys/ioctl.h>

namespace {
constexpr int BarWidth = 20;
}

int terminalColumns(int fd) {
    winsize size{};
    // A terminal may answer with a width of 0, so that counts as unknown too.
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 0;
}

QString PlayProgress::fitted(const QString& line, int columns) {
    // Every character of the status line takes one column: digits, Cyrillic, "·" and the bar.
    if (columns <= 0 || line.size() < columns) {
        return line;
    }
    // With 80 columns a line of 79 characters stays whole and one of 80 is cut to 79.
    return line.left(std::max(0, columns - 1));
}

QString PlayProgress::bar(int frame, int trackFrames) {
    // Frame 50 of 200 fills 50 * 20 / 200 = 5 cells. An empty track gives an empty bar instead of
    // a division by zero.
    const int filled =
        trackFrames > 0 ? std::clamp(frame * BarWidth / trackFrames, 0, BarWidth) : 0;
    return u'[' + QString(filled, u'#') + QString(BarWidth - filled, u'.') + u']';
}

void PlayProgress::show(const OutputThread::Progress& p) {
    QString line =
        timingStatusText(p.framesShown, m_options.trackFrames, m_options.intervalMs, p.timing);
    if (m_options.passes) {
        line += QStringLiteral(" · проход %1").arg(p.pass);
    }
    if (m_options.terminal) {
        line += u' ' + bar(p.framesShown, m_options.trackFrames);
    }
    put(line);
}

void PlayProgress::showWaiting(const QTime& at, qint64 secondsLeft) {
    put(waitingText(at, secondsLeft));
}

void PlayProgress::finish(const OutputThread::Progress& p) {
    // If no frame was sent, the last countdown is left standing.
    if (m_options.terminal && p.timing.framesSent > 0) {
        show(p);
    }
    if (m_inPlace) {
        m_out << '\n';
        m_inPlace = false;
    }
    m_out << timingSummaryText(p.timing) << '\n';
    m_out.flush();
}

void PlayProgress::put(const QString& line) {
    if (m_options.quiet) {
        return;
    }
    if (m_options.terminal) {
        // Back to the start of the line, the new text, and the rest of the old one erased.
        m_out << '\r' << fitted(line, m_options.columns) << "\x1b[K";
        m_inPlace = true;
    } else {
        m_out << line << '\n';
    }
    m_out.flush();
}
