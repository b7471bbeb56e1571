#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe nobody writes to: a reader that opens it waits for ever. returnsWithin() runs a
// reader on the calling thread and, should it still be waiting after a few seconds, lets it go
// from another thread by opening and closing the writing end (it then reads an empty file) and
// says it hung.
class Fifo {
public:
    explicit Fifo(const QString& path) : m_path(path) {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    }
    const QString& path() const { return m_path; }
    // False once something has put a file of another kind in its place.
    bool stillThere() const {
        struct stat info {};
        return ::lstat(QFile::encodeName(m_path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

    template <typename Read>
    bool returnsWithin(Read read, std::chrono::seconds limit = std::chrono::seconds(5)) const {
        std::atomic<bool> done{false};
        std::atomic<bool> hung{false};
        std::thread release([&] {
            const auto until = std::chrono::steady_clock::now() + limit;
            while (!done && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            while (!done) {
                hung = true;
                const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        read();
        done = true;
        release.join();
        return !hung;
    }

private:
    QString m_path;
};
