/*
 * Puts realtimeKitPriority and realtimeKitNice to work against a D-Bus object served by the test
 * itself over a peer connection. The request comes from a second thread while the main thread runs
 * the event loop that answers it. The object records the request and may change the asking
 * thread's real scheduling, and the tests compare that record with the value returned. Where the
 * process lacks the privilege to change scheduling, the two granting tests skip.
 */
#include "RealtimeKit.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServer>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Stands in for the daemon on a private connection: it answers its limits, notes what it is
// asked, and does what it grants itself (which takes the privilege the daemon has) or answers
// without doing anything, or refuses.
class FakeKit : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority MEMBER maxPriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax MEMBER rtTimeUSecMax)
    Q_PROPERTY(int MinNiceLevel MEMBER minNice)
public:
    // ReplyOnly sends a success reply with the thread unchanged; the functions must still return
    // 0, so a reply alone does not count as a grant.
    enum class Answer { Grant, ReplyOnly, Refuse };
    Answer answer = Answer::Grant;
    int maxPriority = 20;
    qlonglong rtTimeUSecMax = 10'000'000; // high enough to leave the other tests alone
    int minNice = -15;

    // Empty means not asked, which the last test tells apart from a recorded value.
    std::optional<qulonglong> askedThread;
    std::optional<int> asked;
    // Taken while the request is being served, because the limit has to be in place before
    // realtime priority is handed out. The limit belongs to the whole process, so this thread sees
    // what the asking one set.
    rlim_t hardRtTimeWhenAsked = 0;
    bool applied = false;

public slots:
    void MakeThreadRealtime(qulonglong thread, uint priority) {
        note(thread, static_cast<int>(priority));
        sched_param param{};
        param.sched_priority = static_cast<int>(priority);
        grant([&] {
            return sched_setscheduler(static_cast<pid_t>(thread), SCHED_RR | SCHED_RESET_ON_FORK,
                                      &param) == 0;
        });
    }
    // On Linux, PRIO_PROCESS with a kernel thread id changes the nice value of that one thread.
    void MakeThreadHighPriority(qulonglong thread, int priority) {
        note(thread, priority);
        grant([&] { return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), priority) == 0; });
    }

private:
    void note(qulonglong thread, int priority) {
        askedThread = thread;
        asked = priority;
        rlimit limit{};
        getrlimit(RLIMIT_RTTIME, &limit);
        hardRtTimeWhenAsked = limit.rlim_max;
    }
    // A slot that returns normally sends a success reply even if the system call failed; `applied`
    // keeps the difference, and the granting tests skip on it.
    template <class Apply> void grant(Apply apply) {
        if (answer == Answer::Refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not for you"));
        } else if (answer == Answer::Grant) {
            applied = apply();
        }
    }
};

class RealtimeKit : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&server, &QDBusServer::newConnection, [this](const QDBusConnection& c) {
            QDBusConnection connection(c);
            if (registered) {
                // Left out when `registered` is false: the connection then stands but has nobody
                // at the path, which plays the absent daemon.
                connection.registerObject(QStringLiteral("/org/freedesktop/RealtimeKit1"), &kit,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllProperties);
            }
            served = true;
        });
    }
    // The name must be freed, since connectToPeer hands back an existing connection of the same
    // name instead of reaching the next test's server.
    void TearDown() override { QDBusConnection::disconnectFromPeer(QStringLiteral("kit")); }

    // Runs `ask` on a thread of its own, as the output thread asks, while this thread serves.
    template <class Ask> int onAThread(Ask ask) {
        const QDBusConnection bus =
            QDBusConnection::connectToPeer(server.address(), QStringLiteral("kit"));
        EXPECT_TRUE(bus.isConnected());
        EXPECT_TRUE(QTest::qWaitFor([this] { return served; }, 5000));
        std::atomic<bool> done{false};
        int result = 0;
        std::thread asker([&] {
            thread = static_cast<qulonglong>(gettid());
            result = ask(bus);
            done = true;
        });
        // Waiting runs the event loop that serves the request; joining straight away would block
        // the very thread that has to answer.
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done.load(); }, 5000));
        asker.join();
        return result;
    }

    QDBusServer server{QStringLiteral("unix:tmpdir=/tmp")};
    FakeKit kit;
    bool registered = true;
    bool served = false;
    qulonglong thread = 0;
};

const auto askPriority = [](const QDBusConnection& bus) { return realtimeKitPriority(bus, 10); };
const auto askNice = [](const QDBusConnection& bus) { return realtimeKitNice(bus, -10); };

} // namespace

TEST_F(RealtimeKit, GrantsTheThreadItsPriorityOnceTheRealtimeCpuTimeIsBounded) {
    const int granted = onAThread(askPriority);
    if (!kit.applied) {
        GTEST_SKIP() << "standing in for the daemon takes CAP_SYS_NICE";
    }
    EXPECT_EQ(granted, 10);
    EXPECT_EQ(kit.askedThread, thread);
    // An unlimited RLIMIT_RTTIME is the largest rlim_t, so this fails if no bound was set first.
    EXPECT_LE(kit.hardRtTimeWhenAsked, static_cast<rlim_t>(kit.rtTimeUSecMax));
}

// The wished 10 comes down to 4 and the wished -10 up to -5. The request is noted before it is
// carried out, so this needs no privilege.
TEST_F(RealtimeKit, AsksNoMoreThanTheDaemonHandsOut) {
    kit.maxPriority = 4;
    kit.minNice = -5;
    onAThread(askPriority);
    EXPECT_EQ(kit.asked, 4);
    onAThread(askNice);
    EXPECT_EQ(kit.asked, -5);
}

TEST_F(RealtimeKit, GrantsANiceValueBelowZero) {
    const int granted = onAThread(askNice);
    if (!kit.applied) {
        GTEST_SKIP() << "standing in for the daemon takes CAP_SYS_NICE";
    }
    EXPECT_EQ(granted, -10);
    EXPECT_EQ(kit.askedThread, thread);
}

// Nothing granted in each case, and the thread goes on as it was.
TEST_F(RealtimeKit, ARefusalAReplyWithoutAChangeOrNoDaemonGrantNothing) {
    kit.answer = FakeKit::Answer::Refuse;
    EXPECT_EQ(onAThread(askPriority), 0);
    EXPECT_EQ(onAThread(askNice), 0);
    kit.answer = FakeKit::Answer::ReplyOnly;
    EXPECT_EQ(onAThread(askPriority), 0);
    EXPECT_EQ(onAThread(askNice), 0);
    registered = false;
    // Dropping the connection and clearing `served` makes the next call connect anew and wait for
    // the handler, which now registers nothing.
    served = false;
    QDBusConnection::disconnectFromPeer(QStringLiteral("kit"));
    kit.asked.reset();
    EXPECT_EQ(onAThread(askPriority), 0);
    EXPECT_FALSE(kit.asked);
    EXPECT_EQ(realtimeKitPriority(QDBusConnection(QStringLiteral("none")), 10), 0);
}

#include "RealtimeKitTest.moc"
