// The far side of a soak run: plays a show endlessly on the light controller over a
// pseudo-terminal, timestamps every frame that arrives with its own monotonic clock, and after the
// given minutes stops the program as Ctrl+C does. It prints what both sides saw: frames sent (the
// program's summary) and received, the drift and lateness of the arrivals, and the program's
// memory a minute in and at the end.
// Usage: soak_reader MINUTES LUMIVOR PROJECT.prj
#include "PtyArrivals.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int IntervalMs = 50;
constexpr size_t FrameBytes = 10;

// The resident and peak memory of a process in kB, from /proc.
std::pair<long, long> memoryOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    long rss = -1;
    long peak = -1;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            rss = std::atol(line.c_str() + 6);
        } else if (line.rfind("VmHWM:", 0) == 0) {
            peak = std::atol(line.c_str() + 6);
        }
    }
    return {rss, peak};
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: soak_reader MINUTES LUMIVOR PROJECT.prj\n");
        return 2;
    }
    const double minutes = std::atof(argv[1]);
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);

    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        return 1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LUMIVOR_COM1", name, 1);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(master);
        const std::string interval = std::to_string(IntervalMs);
        execl(argv[2], argv[2], "play", argv[3], "--device", "com", "--loop", "--interval",
              interval.c_str(), "--quiet", static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    close(out[1]);

    std::vector<Clock::time_point> arrivals;
    arrivals.reserve(static_cast<size_t>(minutes * 60 * 1000 / IntervalMs) + 1000);
    std::atomic<bool> reading{true};
    std::thread reader([&] {
        readArrivals(
            master, FrameBytes, 200, false, [&] { return reading.load(); }, arrivals);
    });

    const Clock::time_point start = Clock::now();
    const auto after = [start](double seconds) {
        return start +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    // Memory a minute in, when the show has gone round at least once, and at the end.
    std::this_thread::sleep_until(after(minutes > 2 ? 60 : minutes * 30));
    const auto [rssEarly, peakEarly] = memoryOf(pid);
    std::this_thread::sleep_until(after(minutes * 60));
    const auto [rssEnd, peakEnd] = memoryOf(pid);
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    reading = false;
    reader.join();

    std::string summary;
    char buf[1024];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        summary.append(buf, static_cast<size_t>(n));
    }

    // The last frame is the dark one of the stop steps, no frame of the show.
    if (!arrivals.empty()) {
        arrivals.pop_back();
    }
    // Lateness as the reader sees it: how far frame k arrived from the first one plus k intervals.
    std::vector<double> dev;
    for (size_t k = 0; k < arrivals.size(); ++k) {
        dev.push_back(ms(arrivals[k] - arrivals.front()) - double(k) * IntervalMs);
    }
    std::vector<double> magnitude;
    for (double d : dev) {
        magnitude.push_back(std::fabs(d));
    }
    std::sort(magnitude.begin(), magnitude.end());
    const auto meanOf = [](auto from, auto to) {
        double sum = 0;
        for (auto it = from; it != to; ++it) {
            sum += *it;
        }
        return to == from ? 0.0 : sum / double(to - from);
    };
    const size_t edge = std::min<size_t>(20, dev.size());
    std::printf("program: %s", summary.c_str());
    std::printf("exit status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::printf("received frames: %zu\n", arrivals.size());
    if (!dev.empty()) {
        std::printf("reader drift: %.3f ms\n", meanOf(dev.end() - long(edge), dev.end()) -
                                                   meanOf(dev.begin(), dev.begin() + long(edge)));
        std::printf("reader p99 lateness: %.3f ms\n",
                    magnitude[std::min(magnitude.size() - 1,
                                       size_t(std::ceil(0.99 * double(magnitude.size()))) - 1)]);
        std::printf("reader worst lateness: %.3f ms\n", magnitude.back());
    }
    std::printf("memory early: rss %ld kB, peak %ld kB\n", rssEarly, peakEarly);
    std::printf("memory at end: rss %ld kB, peak %ld kB\n", rssEnd, peakEnd);
    return 0;
}
