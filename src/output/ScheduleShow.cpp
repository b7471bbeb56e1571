#include "ScheduleShow.h"

#include "DeviceRunSettings.h"
#include "LiveRun.h"
#include "RigDocument.h"
#include "ShowSetUp.h"

#include <QTimer>

struct ScheduleShow::Run {
    // One of them: a project, or a show of several projects, each part on its own device.
    std::optional<ShowProject> project;
    std::optional<ShowRig> rig;
    // The port outlives the live run on it: the run's stop steps are done before it shuts down.
    std::optional<ShowPort> port;
    std::unique_ptr<LiveRun> live;
    LiveRunSettings settings;
    int serial = 0;
    bool going = false; // go() has been given: its frames are under way
    bool frameSeen = false;
};

ScheduleShow::ScheduleShow(ShowTell tell) : m_tell(std::move(tell)) {}
ScheduleShow::~ScheduleShow() = default;

bool ScheduleShow::prepare(const ShowRequest& request, QString* error) {
    const bool playing = m_run && m_run->going;
    if (!playing) {
        m_run.reset();
    }
    m_next.reset();
    auto run = std::make_unique<Run>();
    if (!(isRigFile(request.project) ? openRig(*run, request, error)
                                     : openProject(*run, request, error))) {
        return false;
    }
    m_preparedInterval = run->settings.intervalMs;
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

bool ScheduleShow::openProject(Run& run, const ShowRequest& request, QString* error) {
    ShowProject& project = run.project.emplace(m_tell);
    if (!project.open(request.project,
                      request.device.music ? ShowParts::WithMusic : ShowParts::Track, error)) {
        return false;
    }
    run.settings = scheduleRunSettings(request.device, request.passes);
    if (const std::optional<LiveRunProblem> problem =
            LiveRun::problem(project.state(), run.settings)) {
        *error = problem->text;
        return false;
    }
    run.settings.music = project.music();
    return true;
}

bool ScheduleShow::openRig(Run& run, const ShowRequest& request, QString* error) {
    ShowRig& rig = run.rig.emplace(m_tell);
    if (!rig.open(request.project, error)) {
        return false;
    }
    // The schedule's passes; the devices and the one clock of the parts are the show's own.
    run.settings = scheduleRunSettings(request.device, request.passes);
    run.settings.intervalMs = rig.intervalMs();
    if (const std::optional<LiveRunProblem> problem =
            LiveRun::rigProblem(rig.parts(), run.settings, rig.syncUniverse())) {
        *error = problem->text;
        return false;
    }
    if (request.device.music) {
        rig.attachMusic();
    }
    run.settings.music = rig.music();
    return true;
}

bool ScheduleShow::startDevice(Run& run, QString* error) {
    run.port.emplace();
    run.live = std::make_unique<LiveRun>(run.port->io());
    // Queued: a run that ends is let go of after its own signal is over. Whatever of a run
    // already stopped is still on its way is not this run's.
    const int serial = run.serial = ++m_serial;
    connect(
        run.live.get(), &LiveRun::frameShown, this,
        [this, serial] {
            if (m_run && m_run->serial == serial) {
                frameShown();
            }
        },
        Qt::QueuedConnection);
    const auto ended = [this, serial](const QString& failure) {
        if (m_run && m_run->serial == serial) {
            m_run.reset();
            emit runEnded(failure);
        }
    };
    // The live run tells where a pass ends: the part of the track it plays may be shorter than
    // the track, and the effects are read as the run goes.
    connect(
        run.live.get(), &LiveRun::passFinished, this,
        [this, serial] {
            if (m_run && m_run->serial == serial) {
                emit passEnded();
            }
        },
        Qt::QueuedConnection);
    connect(run.live.get(), &LiveRun::ended, this, ended, Qt::QueuedConnection);
    connect(run.live.get(), &LiveRun::failed, this, ended, Qt::QueuedConnection);
    if (run.rig) {
        run.rig->tellPartChanges(*run.live);
    }
    if (const std::optional<LiveRunProblem> problem =
            run.rig ? run.live->startRig(run.rig->parts(), run.settings, run.rig->syncUniverse())
                    : run.live->start(run.project->state(), run.settings)) {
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

void ScheduleShow::frameShown() {
    if (!m_run->frameSeen) {
        m_run->frameSeen = true;
        emit firstFrame();
    }
}
