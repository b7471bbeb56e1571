#pragma once

#include "OutputThread.h"

#include <QTextStream>
#include <QTime>

// How `play` tells where the show is. On a terminal one status line is rewritten in place, with a
// bar of the pass; otherwise one line a second in the same words, for logs; with --quiet
// nothing. The summary line comes at the end in every case.
// The width of the terminal on `fd`, else the COLUMNS the shell set, else 0.
int terminalColumns(int fd);

class PlayProgress {
public:
    struct Options {
        bool terminal = false;
        bool quiet = false;
        bool passes = false; // the pass number is shown: endless or more than one pass
        int trackFrames = 0;
        int intervalMs = 100;
        int columns = 0; // the terminal's width; a longer status line is cut to it. 0: unknown
    };
    PlayProgress(QTextStream& out, Options options) : m_out(out), m_options(options) {}

    // How often the status line is renewed.
    int updateIntervalMs() const { return m_options.terminal ? 250 : 1000; }

    void show(const OutputThread::Progress& progress);
    void showWaiting(const QTime& at, qint64 secondsLeft);
    // The last status (on a terminal) and the summary.
    void finish(const OutputThread::Progress& progress);

    // The bar of a pass: "[#####...............]".
    static QString bar(int frame, int trackFrames);
    // `line` cut to fit `columns` without touching the last column, where a terminal would wrap.
    static QString fitted(const QString& line, int columns);

private:
    void put(const QString& line);

    QTextStream& m_out;
    Options m_options;
    bool m_inPlace = false; // a status line stands on the terminal, not yet ended
};
