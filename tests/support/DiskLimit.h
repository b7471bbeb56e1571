#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, every write that takes a file past `bytes` fails as on a full disk: the file
// size limit is lowered and the signal that would end the process for it is ignored. Both are
// put back when it goes.
class DiskLimit {
public:
    explicit DiskLimit(rlim_t bytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~DiskLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    DiskLimit(const DiskLimit&) = delete;
    DiskLimit& operator=(const DiskLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};
