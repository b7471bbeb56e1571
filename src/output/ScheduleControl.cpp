#include "ScheduleControl.h"

#include "FileIo.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int AnswerWaitMs = 5000;
constexpr qsizetype LongestCommand = 64;

bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return true;
}

// Connected to the socket at `path`, or an empty one with errno as connect() left it.
UniqueFd connectTo(const QString& path) {
    sockaddr_un address;
    if (!addressOf(path, address)) {
        errno = ENAMETOOLONG;
        return {};
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return {};
    }
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done,
                                 static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString schedulecontrol::socketPath(QString* error) {
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat info {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
        *error = QStringLiteral("нет папки XDG_RUNTIME_DIR, где живёт сокет управления");
        return {};
    }
    if (info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        *error = QStringLiteral("папку %1 могут открыть другие: сокет управления в ней не "
                                "заводится")
                     .arg(folder);
        return {};
    }
    return folder + QStringLiteral("/lumivor-schedule.sock");
}

std::optional<QString> schedulecontrol::ask(const QString& command, QString* error,
                                            bool* noRunner) {
    *noRunner = false;
    const QString path = socketPath(error);
    if (path.isEmpty()) {
        *noRunner = true;
        return std::nullopt;
    }
    const UniqueFd fd = connectTo(path);
    if (!fd) {
        *noRunner = errno == ENOENT || errno == ECONNREFUSED;
        *error = *noRunner ? QStringLiteral("расписание сейчас не играет: нет запущенного "
                                            "lumivor schedule")
                           : writeFailureText(errno);
        return std::nullopt;
    }
    if (!writeAll(fd.get(), command.toUtf8() + '\n')) {
        *error = writeFailureText(errno);
        return std::nullopt;
    }
    ::shutdown(fd.get(), SHUT_WR);
    QByteArray answer;
    pollfd wait{fd.get(), POLLIN, 0};
    while (true) {
        const int ready = ::poll(&wait, 1, AnswerWaitMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            *error = QStringLiteral("расписание не ответило за %1 с").arg(AnswerWaitMs / 1000);
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        answer.append(buffer, n);
    }
    return QString::fromUtf8(answer);
}

struct ScheduleControl::Client {
    UniqueFd fd;
    QByteArray read;
    std::unique_ptr<QSocketNotifier> notifier;
};

ScheduleControl::ScheduleControl(Answer answer, QObject* parent)
    : QObject(parent), m_answer(std::move(answer)) {}

ScheduleControl::~ScheduleControl() {
    m_clients.clear();
    m_notifier.reset();
    if (m_listener) {
        m_listener.reset();
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool ScheduleControl::listen(QString* error) {
    m_path = schedulecontrol::socketPath(error);
    if (m_path.isEmpty()) {
        return false;
    }
    const QByteArray name = QFile::encodeName(m_path);
    if (connectTo(m_path)) {
        *error = QStringLiteral("расписание уже играет другой процесс");
        return false;
    }
    // What is left there answers nobody: a runner that ended without taking it away.
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        ::unlink(name.constData());
    }
    sockaddr_un address;
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd || !addressOf(m_path, address) ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), 8) != 0) {
        *error = QStringLiteral("сокет управления %1 не открылся: %2")
                     .arg(m_path, writeFailureText(errno));
        return false;
    }
    m_listener = std::move(fd);
    m_notifier = std::make_unique<QSocketNotifier>(m_listener.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ScheduleControl::accept);
    return true;
}

void ScheduleControl::accept() {
    UniqueFd fd(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd) {
        return;
    }
    const int key = fd.get();
    auto client = std::make_unique<Client>();
    client->notifier = std::make_unique<QSocketNotifier>(key, QSocketNotifier::Read);
    connect(client->notifier.get(), &QSocketNotifier::activated, this,
            [this, key] { readFrom(key); });
    client->fd = std::move(fd);
    m_clients[key] = std::move(client);
}

void ScheduleControl::readFrom(int fd) {
    Client& client = *m_clients.at(fd);
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (n > 0) {
        client.read.append(buffer, n);
    }
    const qsizetype end = client.read.indexOf('\n');
    if (end < 0 && n > 0 && client.read.size() <= LongestCommand) {
        return;
    }
    const QString command =
        end < 0 ? QString() : QString::fromUtf8(client.read.left(end)).trimmed();
    // The answer is a few lines: the socket's buffer takes it whole.
    writeAll(fd, m_answer(command).toUtf8());
    // The notifier is the sender of this call: it goes once the call is over.
    client.notifier->setEnabled(false);
    client.notifier.release()->deleteLater();
    m_clients.erase(fd);
}
