#pragma once

// The scheduling rights of an ordinary user, for the threads started while one of these is alive
// on the thread that starts them: that thread gives up CAP_SYS_NICE from its effective set (a new
// thread takes its creator's), and the process's soft limits of real-time priority and of nice
// are 0, as a desktop user's are. Everything is given back when it goes. Run as an ordinary user
// already, it changes nothing. The same figures come from the whole benchmark run as one, with
//   setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --rtprio=0 --nice=0 --
// before build/bench/bin/output_bench --benchmark_filter='FrameTiming.*busy_cores:1'.
#include <sys/resource.h>

class OrdinaryUser {
public:
    explicit OrdinaryUser(bool on);
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool m_on = false;
    bool m_hadCapability = false;
    rlimit m_rtprio{};
    rlimit m_nice{};
};
