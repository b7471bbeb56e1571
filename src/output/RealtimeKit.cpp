/*
 * Asks RealtimeKit to raise the calling thread, then reads back from the kernel what the thread
 * really got. Both entry points fetch the daemon's limit, clamp the wanted value to it, send the
 * request through ask and return 0 when a step fails. The request carries the caller's own thread
 * id, so they must run on the thread that is to be raised.
 */
#include "RealtimeKit.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>
#include <optional>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
const QString Service = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString Path = QStringLiteral("/org/freedesktop/RealtimeKit1");
const QString Interface = QStringLiteral("org.freedesktop.RealtimeKit1");
constexpr int TimeoutMs = 1000;

// Nothing means no connection, an error reply or a timeout. A reply without arguments still counts
// as success and gives an invalid QVariant, which is what ask relies on.
std::optional<QVariant> call(const QDBusConnection& bus, QDBusMessage message) {
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    const QDBusMessage reply = bus.call(message, QDBus::Block, TimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return std::nullopt;
    }
    return reply.arguments().value(0);
}

// One property at a time: the daemon answers Get but not GetAll.
std::optional<qlonglong> property(const QDBusConnection& bus, const char* name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << Interface << QString::fromLatin1(name);
    const std::optional<QVariant> value = call(bus, get);
    if (!value) {
        return std::nullopt;
    }
    bool ok = false;
    // Get wraps the value in a D-Bus variant, which has to be unpacked before the number can be
    // read.
    const qlonglong n = value->value<QDBusVariant>().variant().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

bool ask(const QDBusConnection& bus, const char* method, const QVariant& priority) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(Service, Path, Interface, QString::fromLatin1(method));
    // D-Bus matches arguments by exact type: the thread id goes as unsigned 64-bit, and the caller
    // must have given priority the type its method takes.
    message << QVariant::fromValue(static_cast<qulonglong>(gettid())) << priority;
    return call(bus, message).has_value();
}

bool boundRealtimeCpuTime(qlonglong maxUs) {
    rlimit limit{};
    if (maxUs <= 0 || getrlimit(RLIMIT_RTTIME, &limit) != 0) {
        return false;
    }
    const auto bound = static_cast<rlim_t>(maxUs);
    // min() only ever lowers a limit. RLIM_INFINITY is the largest value, so an unlimited process
    // ends up at the bound.
    limit.rlim_cur = std::min(limit.rlim_cur, bound);
    limit.rlim_max = std::min(limit.rlim_max, bound);
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}
} // namespace

int realtimeKitPriority(const QDBusConnection& bus, int wanted) {
    const std::optional<qlonglong> most = property(bus, "MaxRealtimePriority");
    const std::optional<qlonglong> rtTimeUs = property(bus, "RTTimeUSecMax");
    if (!most || !rtTimeUs || *most <= 0 || !boundRealtimeCpuTime(*rtTimeUs)) {
        return 0;
    }
    const int priority = static_cast<int>(std::min<qlonglong>(wanted, *most));
    if (!ask(bus, "MakeThreadRealtime", QVariant::fromValue(static_cast<uint>(priority)))) {
        return 0;
    }
    // A reply is no proof: the policy the thread now has is.
    sched_param param{};
    // The kernel reports the reset-on-fork flag together with the policy; left in, it would make
    // the comparison with SCHED_RR fail.
    const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    return policy == SCHED_RR && sched_getparam(0, &param) == 0 ? param.sched_priority : 0;
}

int realtimeKitNice(const QDBusConnection& bus, int wanted) {
    const std::optional<qlonglong> lowest = property(bus, "MinNiceLevel");
    if (!lowest || *lowest >= 0) {
        return 0;
    }
    // Lower nice values are stronger, so the limit is applied with max: wanted -15 with a lowest
    // of -11 gives -11.
    const int nice = static_cast<int>(std::max<qlonglong>(wanted, *lowest));
    if (!ask(bus, "MakeThreadHighPriority", QVariant::fromValue(nice))) {
        return 0;
    }
    // getpriority may return -1 as a real nice value, so only errno tells an error apart.
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 && now < 0 ? now : 0;
}
