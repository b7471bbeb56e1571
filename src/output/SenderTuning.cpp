#include "SenderTuning.h"

#include "RealtimeKit.h"

#include <QDBusConnection>

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {
// High enough to come before every ordinary thread and below the kernel's own real-time work
// (its interrupt threads sit at 50); a frame takes microseconds, so the slot is never hogged.
constexpr int WantedPriority = 10;
// The shortest slice the kernel takes from an ordinary thread (it raises anything shorter to
// this); a frame is built and sent in well under it.
constexpr uint64_t WantedSliceNs = 100'000;
// As far below the ordinary 0 as a user's limit is likely to reach, still above the desktop's
// own sound and display servers.
constexpr int WantedNice = -10;

int allowedPriority() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) {
        return 0;
    }
    // A limit of 0 still lets a process with the capability through: asking costs nothing.
    return limit.rlim_cur == 0 ? WantedPriority
                               : int(std::min<rlim_t>(limit.rlim_cur, WantedPriority));
}

bool becomeRealtime(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
}

// The lowest nice value the user's limit allows, as far as WantedNice; 0 when it allows none.
int allowedNice() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0) {
        return 0;
    }
    // The limit counts from 1 for nice 19 to 40 for nice -20.
    const int lowest = 20 - int(std::min<rlim_t>(limit.rlim_cur, 40));
    return std::clamp(lowest, WantedNice, 0);
}

// The kernel's structure of sched_setattr, as far as its second version; glibc of this system has
// neither the calls nor the structure, and the kernel's header clashes with <sched.h>.
struct SchedAttr {
    uint32_t size = sizeof(SchedAttr);
    uint32_t sched_policy = 0;
    uint64_t sched_flags = 0;
    int32_t sched_nice = 0;
    uint32_t sched_priority = 0;
    uint64_t sched_runtime = 0;
    uint64_t sched_deadline = 0;
    uint64_t sched_period = 0;
    uint32_t sched_util_min = 0;
    uint32_t sched_util_max = 0;
};

bool schedAttr(SchedAttr& attr) {
    return syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) == 0;
}

// The slice of an ordinary thread is the only thing changed: its policy and nice value are kept.
long long shortenSlice() {
    SchedAttr attr;
    if (!schedAttr(attr) || attr.sched_policy != SCHED_OTHER) {
        return 0;
    }
    attr.size = sizeof attr;
    // A thread RealtimeKit has given a nice value keeps the flag it set: only a privileged thread
    // may clear it.
    constexpr uint64_t ResetOnFork = 0x01; // SCHED_FLAG_RESET_ON_FORK
    attr.sched_flags &= ResetOnFork;
    attr.sched_runtime = WantedSliceNs;
    if (syscall(SYS_sched_setattr, 0, &attr, 0) != 0) {
        return 0;
    }
    // A kernel that takes no slice from ordinary threads accepts the call and reports none.
    SchedAttr granted;
    return schedAttr(granted) ? static_cast<long long>(granted.sched_runtime) : 0;
}
} // namespace

SenderTuning tuneSenderThread() {
    SenderTuning tuning;
    tuning.minimalSlack = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    const int priority = allowedPriority();
    if (priority > 0 && becomeRealtime(priority)) {
        tuning.realtime = true;
        tuning.priority = priority;
        return tuning;
    }
    // Where the user's own limits grant nothing, the desktop's RealtimeKit may.
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (const int granted = realtimeKitPriority(bus, WantedPriority); granted > 0) {
        tuning.realtime = true;
        tuning.priority = granted;
        tuning.byRealtimeKit = true;
        return tuning;
    }
    // On Linux a thread's nice value is its own: the window's thread keeps its 0.
    const int nice = allowedNice();
    if (nice < 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0) {
        tuning.nice = nice;
    } else if (const int granted = realtimeKitNice(bus, WantedNice); granted < 0) {
        tuning.nice = granted;
        tuning.byRealtimeKit = true;
    }
    tuning.sliceNs = shortenSlice();
    return tuning;
}
