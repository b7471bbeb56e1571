#pragma once

#include "UniqueFd.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSocketNotifier;

// The running schedule's control socket: a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, which only the user may open), on which `lumivor schedule --status` and
// the others ask one line and read the answer. Plain sockets: the program links no network
// library.
namespace schedulecontrol {

// Where the socket is; empty, with the reason, when the runtime folder is not set or others may
// open it.
QString socketPath(QString* error);

// Asks the runner one command and gives its answer; nothing, with the reason, when no runner
// listens (`noRunner` set then) or it did not answer within a few seconds.
std::optional<QString> ask(const QString& command, QString* error, bool* noRunner);

} // namespace schedulecontrol

// The runner's side: listens while it lives and answers each command with `answer`.
class ScheduleControl : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<QString(const QString& command)>;
    explicit ScheduleControl(Answer answer, QObject* parent = nullptr);
    ~ScheduleControl() override;

    // False with the reason when there is no socket to listen on, or another runner has it.
    bool listen(QString* error);

private:
    void accept();
    void readFrom(int fd);

    Answer m_answer;
    QString m_path;
    UniqueFd m_listener;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct Client;
    std::map<int, std::unique_ptr<Client>> m_clients;
};
