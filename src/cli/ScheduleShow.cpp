#include "ScheduleShow.h"

#include "LiveRun.h"
#include "MainModule.h"
#include "MusicPlayer.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "OutputThread.h"
#include "PortIo.h"
#include "ProgramSettings.h"
#include "ProjectDocument.h"
#include "SourceId.h"

#include <QTextStream>

struct ScheduleShow::Run {
    MainModule state;
    std::unique_ptr<PortIo> port;
    std::unique_ptr<OutputThread> thread;
    MusicPlayer music;
    bool finishing = false;

    ~Run() {
        if (thread) {
            thread->stopOutput();
        }
        music.stop();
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
    const LiveRunSettings settings = settingsOf(request);
    if (const std::optional<LiveRunProblem> problem = LiveRun::problem(run->state, settings)) {
        *error = problem->text;
        return false;
    }
    const ScheduleDevice& d = request.device;
    run->port = makePortIo();
    // As in the window: output runs whether or not the port layer reports itself ready.
    run->port->InitializeWinIo();
    SinkSettings sink;
    sink.port = run->port.get();
    sink.LptBase = d.lptBase;
    sink.ComPort = d.com;
    if (settings.network) {
        sink.network = networkOutput(*settings.network, sourceCid(*openProgramSettings()),
                                     run->state.ProjectType);
    }
    run->thread = std::make_unique<OutputThread>(
        std::make_unique<TransmissionEngine>(run->state, outputSinkMaker(d.device, sink),
                                             settings.passes),
        d.intervalMs);
    if (!run->thread->startOutput()) {
        *error = run->thread->errorText();
        run->thread.reset();
        return false;
    }
    // Frames of a run already stopped may still be queued; they are not this run's.
    const int serial = ++m_serial;
    connect(run->thread.get(), &OutputThread::frameShown, this,
            [this, serial](const FrameValues&, int shown) {
                if (m_run && serial == m_serial) {
                    frameShown(shown);
                }
            });
    connect(run->thread.get(), &OutputThread::outputEnded, this,
            [this, serial](const QString& failure) {
                if (m_run && serial == m_serial) {
                    m_run.reset();
                    emit runEnded(failure);
                }
            });
    if (d.music) {
        // Whatever is wrong with the music is told and the lamps go on without it.
        if (!notice.isEmpty()) {
            tell(notice);
        }
        if (const std::optional<ProjectMusic>& attached = project.music().music();
            attached && !project.musicMissing()) {
            run->music.setInterval(d.intervalMs);
            run->music.setMusic(attached->file, attached->offsetMs);
            connect(&run->music, &MusicPlayer::failed, this, &tell);
        }
    }
    m_run = std::move(run);
    return true;
}

void ScheduleShow::go() {
    if (m_run) {
        m_run->thread->go();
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
    m_run->music.frameShown(framesShown);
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
