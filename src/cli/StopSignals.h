#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP (the terminal closed) into a Qt signal on the thread that
// made it, so that a run ended any of these ways still does its stop steps. The handlers are put
// back as they were when it goes.
class StopSignals : public QObject {
    Q_OBJECT
public:
    StopSignals();
    ~StopSignals() override;

signals:
    void stopRequested();

private:
    static constexpr std::array<int, 3> Caught{SIGINT, SIGTERM, SIGHUP};

    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, Caught.size()> m_old{};
};
