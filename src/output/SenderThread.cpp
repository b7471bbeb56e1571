#include "SenderThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>

namespace {
// High enough to come before every ordinary thread and below the kernel's own real-time work
// (its interrupt threads sit at 50); a frame takes microseconds, so the slot is never hogged.
constexpr int WantedPriority = 10;

int allowedPriority() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) {
        return 0;
    }
    // A limit of 0 still lets a process with the capability through: asking costs nothing.
    return limit.rlim_cur == 0 ? WantedPriority
                               : int(std::min<rlim_t>(limit.rlim_cur, WantedPriority));
}
} // namespace

SenderTuning tuneSenderThread() {
    SenderTuning tuning;
    tuning.minimalSlack = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    const int priority = allowedPriority();
    if (priority > 0) {
        sched_param param{};
        param.sched_priority = priority;
        if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) {
            tuning.realtime = true;
            tuning.priority = priority;
        }
    }
    return tuning;
}
