#include "ScheduleShow.h"

#include "LiveRun.h"
#include "MainModule.h"
#include "MusicPlayer.h"
#include "OutputDevices.h"
#include "PortIo.h"
#include "ProjectDocument.h"

#include <QTextStream>

struct ScheduleShow::Run {
    MainModule state;
    std::unique_ptr<PortIo> port;
    MusicPlayer music;
    std::unique_ptr<LiveRun> live;
    bool finishing = false;

    ~Run() {
        if (live) {
            live->stop();
        }
        if (port) {
            port->ShutdownWinIo();
        }
    }
};

namespace {

void tell(const QString& message) {
    QTextStream(stderr) << "lumivor: " << QString(message).replace(u'\n', u' ') << "\n";
}

} // namespace

ScheduleShow::ScheduleShow() = default;
ScheduleShow::~ScheduleShow() = default;

// The run's settings as the live run checks them: the rules of a run live there alone.
LiveRunSettings ScheduleShow::settingsOf(const ShowRequest& request) {
    const ScheduleDevice& d = request.device;
    LiveRunSettings settings;
    settings.device = d.device;
    settings.LptBase = d.lptBase;
    settings.ComPort = d.com;
    if (const std::optional<NetworkProtocol> protocol = outputDevices()[d.device].network) {
        NetworkSettings network;
        network.protocol = *protocol;
        network.host = d.host;
        network.universe = d.universe;
        network.startAddress = d.address;
        network.priority = d.priority;
        settings.network = network;
    }
    settings.passes = {request.passes == 0 ? 1 : request.passes, request.passes == 0};
    settings.intervalMs = d.intervalMs;
    return settings;
}

bool ScheduleShow::prepare(const ShowRequest& request, QString* error) {
    m_run.reset();
    auto run = std::make_unique<Run>();
    ProjectDocument project(run->state);
    QString notice;
    if (!project.open(request.project, error, &notice)) {
        return false;
    }
    LiveRunSettings settings = settingsOf(request);
    if (const std::optional<LiveRunProblem> problem = LiveRun::problem(run->state, settings)) {
        *error = problem->text;
        return false;
    }
    const ScheduleDevice& d = request.device;
    run->port = makePortIo();
    // As in the window: output runs whether or not the port layer reports itself ready.
    run->port->InitializeWinIo();
    if (d.music) {
        // Whatever is wrong with the music is told and the lamps go on without it.
        if (!notice.isEmpty()) {
            tell(notice);
        }
        if (const std::optional<ProjectMusic>& attached = project.music().music();
            attached && !project.musicMissing()) {
            run->music.setMusic(attached->file, attached->offsetMs);
            connect(&run->music, &MusicPlayer::failed, this, &tell);
            settings.music = &run->music;
        }
    }
    // The device opens now, ahead of the window; the frames wait for go().
    settings.held = true;
    run->live = std::make_unique<LiveRun>(*run->port);
    // Queued: a run that ends is let go of after its own signal is over. Whatever of a run
    // already stopped is still on its way is not this run's.
    const int serial = ++m_serial;
    connect(
        run->live.get(), &LiveRun::frameShown, this,
        [this, serial](const FrameValues&, int shown) {
            if (m_run && serial == m_serial) {
                frameShown(shown);
            }
        },
        Qt::QueuedConnection);
    const auto ended = [this, serial](const QString& failure) {
        if (m_run && serial == m_serial) {
            m_run.reset();
            emit runEnded(failure);
        }
    };
    connect(run->live.get(), &LiveRun::ended, this, ended, Qt::QueuedConnection);
    connect(run->live.get(), &LiveRun::failed, this, ended, Qt::QueuedConnection);
    if (const std::optional<LiveRunProblem> problem = run->live->start(run->state, settings)) {
        *error = problem->text;
        return false;
    }
    m_run = std::move(run);
    return true;
}

void ScheduleShow::go() {
    if (m_run) {
        m_run->live->go();
    }
}

void ScheduleShow::finishPass() {
    if (m_run) {
        m_run->finishing = true;
    }
}

void ScheduleShow::stop() {
    m_run.reset();
}

void ScheduleShow::frameShown(int framesShown) {
    if (framesShown % m_run->state.TrackFrames != 0) {
        return;
    }
    emit passEnded();
    // The frame that ended the pass has just gone out; the next is an interval away, so the stop
    // steps come before it.
    if (m_run->finishing) {
        m_run.reset();
        emit runEnded({});
    }
}
