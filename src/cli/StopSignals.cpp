/*
 * The signal handler writes a byte into a pipe, and a notifier on its read end emits stopRequested
 * from the event loop, where ordinary Qt work is allowed. The pipe is shared by the process, so
 * one object may exist at a time.
 */
#include "StopSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}
} // namespace

StopSignals::StopSignals() {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        while (::read(g_pipe[0], buf, sizeof buf) > 0) {
        }
        emit stopRequested();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Caught.size(); ++i) {
        sigaction(Caught[i], &action, &m_old[i]);
    }
}

StopSignals::~StopSignals() {
    if (!m_notifier) {
        return;
    }
    // The old handlers return before the pipe closes; otherwise a late signal would write to a
    // closed descriptor.
    for (size_t i = 0; i < Caught.size(); ++i) {
        sigaction(Caught[i], &m_old[i], nullptr);
    }
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
