#include "PpdevPortIo.h"

#include "SystemText.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int openAndClaim(const QString& device) {
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        // close() may overwrite errno, and the callers report why the claim failed.
        const int claimError = errno;
        ::close(fd);
        errno = claimError;
        return -1;
    }
    return fd;
}

void releaseAndClose(int fd) {
    ::ioctl(fd, PPRELEASE);
    ::close(fd);
}

// modprobe is started with an argument list, never through a shell.
bool runModprobe(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("modprobe"), args);
    // False also when modprobe could not be started at all.
    if (!process.waitForFinished(30000)) {
        process.kill();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

PpdevPortIo::PpdevPortIo(QString overrideDevice) : m_override(std::move(overrideDevice)) {}

PpdevPortIo::~PpdevPortIo() {
    ShutdownWinIo();
}

QString PpdevPortIo::deviceFor(uint16_t base) const {
    if (base != LptBase378 && base != LptBase278) {
        return {};
    }
    if (!m_override.isEmpty()) {
        return m_override;
    }
    return base == LptBase378 ? QStringLiteral("/dev/parport0") : QStringLiteral("/dev/parport1");
}

bool PpdevPortIo::InitializeWinIo() {
    // Reachable means the default port can be opened and claimed now; it is released again so
    // that the port stays free for other programs until output starts.
    const int fd = openAndClaim(deviceFor(LptBase378));
    if (fd < 0) {
        noteFailure(deviceFor(LptBase378));
        return false;
    }
    releaseAndClose(fd);
    return true;
}

bool PpdevPortIo::ShutdownWinIo() {
    for (const auto& [base, fd] : m_fds) {
        releaseAndClose(fd);
    }
    m_fds.clear();
    return true;
}

int PpdevPortIo::claimedDevice(uint16_t base) {
    // Only a successful claim is remembered, so after a failure the next write tries to open the
    // device again.
    if (auto it = m_fds.find(base); it != m_fds.end()) {
        return it->second;
    }
    const int fd = openAndClaim(deviceFor(base));
    if (fd >= 0) {
        m_fds[base] = fd;
    } else {
        noteFailure(deviceFor(base));
    }
    return fd;
}

void PpdevPortIo::noteFailure(const QString& device) {
    m_failure = {device, systemErrorText(errno)};
}

bool PpdevPortIo::SetPortVal(uint16_t address, uint32_t value, uint8_t size) {
    if (size != 1) {
        return false;
    }
    // 0x37A is control of base 0x378. An address such as 0x379 matches neither control register,
    // is taken for a base itself, and is refused because deviceFor knows no device for it.
    const bool control =
        address == LptBase378 + LptControlOffset || address == LptBase278 + LptControlOffset;
    const uint16_t base = control ? address - LptControlOffset : address;
    if (deviceFor(base).isEmpty()) {
        return false;
    }
    const int fd = claimedDevice(base);
    if (fd < 0) {
        return false;
    }
    unsigned char byte = static_cast<unsigned char>(value & 0xFF);
    // Both requests take a pointer to a single byte, hence the narrowed copy of value.
    if (::ioctl(fd, control ? PPWCONTROL : PPWDATA, &byte) != 0) {
        noteFailure(deviceFor(base));
        return false;
    }
    return true;
}

bool PpdevPortIo::InstallWinIoDriver(const QString&, bool) {
    return runModprobe({QStringLiteral("ppdev")});
}

bool PpdevPortIo::RemoveWinIoDriver() {
    // The kernel does not unload a module whose devices are open, so the descriptors go first.
    ShutdownWinIo();
    return runModprobe({QStringLiteral("-r"), QStringLiteral("ppdev")});
}
