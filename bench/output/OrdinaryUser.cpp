/*
 * Lowers the caller's scheduling rights in the constructor and puts them back in the destructor.
 * The capability belongs to the calling thread, so both have to run on the same one, while the
 * limits hold for the whole process.
 */
#include "OrdinaryUser.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// The capability sets of the calling thread; glibc has no wrapper of its own for these calls.
struct Capabilities {
    // A pid of 0 means the calling thread. This version spreads the sets over several 32-bit
    // words, so CAP_TO_INDEX picks the word and CAP_TO_MASK the bit.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool read() { return syscall(SYS_capget, &header, data) == 0; }
    bool write() { return syscall(SYS_capset, &header, data) == 0; }
    bool effective(int cap) const {
        return (data[CAP_TO_INDEX(cap)].effective & CAP_TO_MASK(cap)) != 0;
    }
    void setEffective(int cap, bool on) {
        if (on) {
            data[CAP_TO_INDEX(cap)].effective |= CAP_TO_MASK(cap);
        } else {
            data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        }
    }
};

void lowerSoftLimit(int resource, rlimit& saved) {
    getrlimit(resource, &saved);
    rlimit none = saved;
    // The hard limit stays, so the soft one can be raised again without privilege.
    none.rlim_cur = 0;
    setrlimit(resource, &none);
}
} // namespace

OrdinaryUser::OrdinaryUser(bool on) : m_on(on) {
    if (!m_on) {
        return;
    }
    Capabilities caps;
    if (caps.read() && caps.effective(CAP_SYS_NICE)) {
        caps.setEffective(CAP_SYS_NICE, false);
        // True only if the capability was really dropped, so the destructor never adds one that
        // was absent. The permitted set is untouched, which allows it to be made effective again.
        m_hadCapability = caps.write();
    }
    lowerSoftLimit(RLIMIT_RTPRIO, m_rtprio);
    lowerSoftLimit(RLIMIT_NICE, m_nice);
}

OrdinaryUser::~OrdinaryUser() {
    if (!m_on) {
        return;
    }
    setrlimit(RLIMIT_RTPRIO, &m_rtprio);
    setrlimit(RLIMIT_NICE, &m_nice);
    Capabilities caps;
    if (m_hadCapability && caps.read()) {
        caps.setEffective(CAP_SYS_NICE, true);
        caps.write();
    }
}
