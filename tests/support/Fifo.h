#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe nobody writes to: a reader that opens it waits for ever. returnsWithin() runs a
// reader on it and, should the reader still be waiting after a few seconds, lets it go by
// opening and closing the writing end (it then reads an empty file) and says it hung.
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
        std::future<void> done = std::async(std::launch::async, read);
        if (done.wait_for(limit) == std::future_status::ready) {
            return true;
        }
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
        }
        return false;
    }

private:
    QString m_path;
};
