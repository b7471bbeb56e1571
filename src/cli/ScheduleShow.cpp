#include "ScheduleShow.h"

#include "LiveRun.h"
#include "MainModule.h"
#include "MusicPlayer.h"
#include "OutputDevices.h"
#include "PortIo.h"
#include "ProjectDocument.h"
#include "ScheduleCheck.h"

#include <QTextStream>
#include <QTimer>

struct ScheduleShow::Run {
    MainModule state;
    std::unique_ptr<PortIo> port;
    MusicPlayer music;
    std::unique_ptr<LiveRun> live;
    LiveRunSettings settings;
    int serial = 0;
    bool going = false; // go() has been given: its frames are under way
    bool frameSeen = false;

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

bool ScheduleShow::prepare(const ShowRequest& request, QString* error) {
    const bool playing = m_run && m_run->going;
    if (!playing) {
        m_run.reset();
    }
    m_next.reset();
    auto run = std::make_unique<Run>();
    ProjectDocument project(run->state);
    QString notice;
    if (!project.open(request.project, error, &notice)) {
        return false;
    }
    run->settings = scheduleRunSettings(request.device, request.passes);
    if (const std::optional<LiveRunProblem> problem = LiveRun::problem(run->state, run->settings)) {
        *error = problem->text;
        return false;
    }
    if (request.device.music) {
        // Whatever is wrong with the music is told and the lamps go on without it.
        if (!notice.isEmpty()) {
            tell(notice);
        }
        if (const std::optional<ProjectMusic>& attached = project.music().music();
            attached && !project.musicMissing()) {
            run->music.setMusic(attached->file, attached->offsetMs);
            connect(&run->music, &MusicPlayer::failed, this, &tell);
            run->settings.music = &run->music;
        }
    }
    if (playing) {
        // The device is the one the show playing holds: it is opened when go() hands it over,
        // and only the project is ready ahead.
        m_next = std::move(run);
        return true;
    }
    // The device opens now, ahead of the window; the frames wait for go().
    run->settings.held = true;
    if (!startDevice(*run, error)) {
        return false;
    }
    m_run = std::move(run);
    return true;
}

bool ScheduleShow::startDevice(Run& run, QString* error) {
    run.port = makePortIo();
    // As in the window: output runs whether or not the port layer reports itself ready.
    run.port->InitializeWinIo();
    run.live = std::make_unique<LiveRun>(*run.port);
    // Queued: a run that ends is let go of after its own signal is over. Whatever of a run
    // already stopped is still on its way is not this run's.
    const int serial = run.serial = ++m_serial;
    connect(
        run.live.get(), &LiveRun::frameShown, this,
        [this, serial](const FrameValues&, int shown) {
            if (m_run && m_run->serial == serial) {
                frameShown(shown);
            }
        },
        Qt::QueuedConnection);
    const auto ended = [this, serial](const QString& failure) {
        if (m_run && m_run->serial == serial) {
            m_run.reset();
            emit runEnded(failure);
        }
    };
    connect(run.live.get(), &LiveRun::ended, this, ended, Qt::QueuedConnection);
    connect(run.live.get(), &LiveRun::failed, this, ended, Qt::QueuedConnection);
    if (const std::optional<LiveRunProblem> problem = run.live->start(run.state, run.settings)) {
        *error = problem->text;
        return false;
    }
    return true;
}

void ScheduleShow::go() {
    if (m_next) {
        // The stop steps of the show that played, then the next one's frames as soon as its
        // device is open: an interval ahead of its start, its first frame falls on it.
        m_run = std::move(m_next);
        QString error;
        if (!startDevice(*m_run, &error)) {
            m_run.reset();
            // Told after the caller's go() is over, as any other end of a run is.
            QTimer::singleShot(0, this, [this, error] { emit runEnded(error); });
            return;
        }
    } else if (m_run) {
        m_run->live->go();
    }
    if (m_run) {
        m_run->going = true;
    }
}

void ScheduleShow::finishPass() {
    // The run ends by itself after the pass, its last frame held its whole interval first.
    if (m_run) {
        m_run->live->finishPass();
    }
}

void ScheduleShow::finishFrame() {
    if (m_run && m_run->going) {
        m_run->live->finishFrame();
    }
}

void ScheduleShow::stop() {
    m_next.reset();
    m_run.reset();
}

void ScheduleShow::frameShown(int framesShown) {
    if (!m_run->frameSeen) {
        m_run->frameSeen = true;
        emit firstFrame();
    }
    if (framesShown % m_run->state.TrackFrames != 0) {
        return;
    }
    emit passEnded();
}
