#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal in raw mode: the program writes to the slave (`name`), the bench reads the
// master.
struct RawPty {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    RawPty() {
        openpty(&master, &slave, name, nullptr, nullptr);
        termios raw{};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
    }
    ~RawPty() {
        close(master);
        close(slave);
    }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;
};

// Reads the far side of a pseudo-terminal and notes, on the reader's own clock, the moment each
// whole frame of `frameBytes` bytes has arrived. Each wait lasts at most `pollMs`; a wait with
// nothing to read ends the reading when `quietEnds` is set, and is only a look at `goOn()`
// otherwise. Reading also ends when the line closes or `goOn()` says so.
template <typename GoOn>
void readArrivals(int master, size_t frameBytes, int pollMs, bool quietEnds, GoOn goOn,
                  std::vector<std::chrono::steady_clock::time_point>& arrivals) {
    size_t total = 0;
    char buf[4096];
    while (goOn()) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, pollMs) <= 0) {
            if (quietEnds) {
                return;
            }
            continue;
        }
        const ssize_t n = read(master, buf, sizeof buf);
        const auto now = std::chrono::steady_clock::now();
        if (n <= 0) {
            return;
        }
        total += static_cast<size_t>(n);
        while (total >= (arrivals.size() + 1) * frameBytes) {
            arrivals.push_back(now);
        }
    }
}
