#include "LiveRun.h"

#include "E131Packet.h"
#include "FirmwareImage.h"
#include "MainModule.h"
#include "MusicPlayer.h"
#include "OutputDevices.h"
#include "ProgramSettings.h"
#include "SourceId.h"

#include <algorithm>

namespace {
constexpr int ClockLookMs = 1000;

bool isDevice(int device) {
    return device >= 0 && device < static_cast<int>(outputDevices().size());
}

// The network settings a run sends with: those given, or those kept for this machine, in the
// protocol of the device.
NetworkSettings networkFor(const LiveRunSettings& settings, QSettings& kept) {
    // The device index must already be checked and belong to a network device, because the next
    // line dereferences its protocol.
    NetworkSettings network = settings.network ? *settings.network : loadNetworkSettings(kept);
    network.protocol = *outputDevices()[settings.device].network;
    return network;
}
} // namespace

LiveRun::LiveRun(PortIo& port, QObject* parent, Clock clock)
    : QObject(parent), m_port(port),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }),
      m_clockTimer(this) {
    // A coarse timer may be off by 5 percent, which is 50 ms on a one-second interval and would
    // delay the first frame of a timed start.
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    m_clockTimer.setInterval(ClockLookMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &LiveRun::clockTick);
}

LiveRun::~LiveRun() {
    stop();
}

std::optional<LiveRunProblem> LiveRun::settingsProblem(const LiveRunSettings& settings) {
    using Kind = LiveRunProblem::Kind;
    // Checked first, because the network check below indexes the device table with this number.
    if (!isDevice(settings.device)) {
        return LiveRunProblem{Kind::Settings, QStringLiteral("Нет такого устройства вывода.")};
    }
    if (!isFrameInterval(settings.intervalMs)) {
        return LiveRunProblem{
            Kind::Settings, QStringLiteral("Время кадра должно быть от %1 до %2 мс с шагом %3 мс.")
                                .arg(FirstFrameInterval)
                                .arg(LastFrameInterval)
                                .arg(FrameIntervalStep)};
    }
    const int passes = settings.passes.RepeatCount;
    // The count is ignored for an endless run, so any value passes there.
    if (!settings.passes.LoopForever && (passes < 1 || passes > MostPasses)) {
        return LiveRunProblem{
            Kind::Settings,
            QStringLiteral("Число повторов должно быть от 1 до %1.").arg(MostPasses)};
    }
    if (outputDevices()[settings.device].network) {
        if (const std::optional<QString> error =
                networkSettingsError(networkFor(settings, *openProgramSettings()))) {
            return LiveRunProblem{Kind::Settings, *error};
        }
    }
    return std::nullopt;
}

std::optional<LiveRunProblem> LiveRun::problem(const MainModule& project,
                                               const LiveRunSettings& settings) {
    using Kind = LiveRunProblem::Kind;
    if (std::optional<LiveRunProblem> p = settingsProblem(settings)) {
        return p;
    }
    if (!outputDevices()[settings.device].accepts(project.ProjectType)) {
        return LiveRunProblem{Kind::DeviceMismatch,
                              QString::fromUtf8(DeviceMismatchText) +
                                  QStringLiteral(". Для этого проекта подходят: %1.")
                                      .arg(fittingDeviceCaptions(project.ProjectType))};
    }
    if (project.TrackCount == 0) {
        return LiveRunProblem{Kind::EmptyTrack, QString::fromUtf8(EmptyTrackText)};
    }
    return std::nullopt;
}

SinkSettings LiveRun::sinkSettings(const MainModule& project, const LiveRunSettings& settings) {
    SinkSettings sink;
    sink.port = &m_port;
    sink.LptBase = settings.LptBase;
    sink.ComPort = settings.ComPort;
    if (outputDevices()[settings.device].network) {
        // The identity is this user's, not a setting of the run: receivers know the program by it.
        const std::unique_ptr<QSettings> kept = openProgramSettings();
        sink.network =
            networkOutput(networkFor(settings, *kept), sourceCid(*kept), project.ProjectType);
        if (m_lookUp) {
            sink.network.lookUp = m_lookUp;
        }
        sink.network.stop = m_stopLookUp.get_token();
    }
    return sink;
}

std::optional<LiveRunProblem> LiveRun::start(const MainModule& project,
                                             const LiveRunSettings& settings) {
    stop();
    if (std::optional<LiveRunProblem> p = problem(project, settings)) {
        return p;
    }
    m_parts.clear();
    launch(
        [&](unsigned) {
            return std::make_unique<TransmissionEngine>(
                project, outputSinkMaker(settings.device, sinkSettings(project, settings)),
                settings.passes);
        },
        settings);
    return std::nullopt;
}

namespace {
// A part's device with the rig's passes, interval and start.
LiveRunSettings partSettings(const RigRunPart& part, const LiveRunSettings& show) {
    LiveRunSettings settings = show;
    settings.device = part.device.device;
    settings.LptBase = part.device.LptBase;
    settings.ComPort = part.device.ComPort;
    settings.network = part.device.network;
    return settings;
}
} // namespace

std::optional<LiveRunProblem> LiveRun::rigProblem(const std::vector<RigRunPart>& parts,
                                                  const LiveRunSettings& show, int syncUniverse) {
    if (parts.empty()) {
        return LiveRunProblem{LiveRunProblem::Kind::EmptyTrack,
                              QStringLiteral("В составе показа нет ни одной части.")};
    }
    if (syncUniverse != 0 &&
        (syncUniverse < FirstE131Universe || syncUniverse > LastE131Universe)) {
        return LiveRunProblem{LiveRunProblem::Kind::Settings,
                              QStringLiteral("Вселенная синхронизации должна быть от %1 до %2.")
                                  .arg(FirstE131Universe)
                                  .arg(LastE131Universe)};
    }
    for (const RigRunPart& part : parts) {
        if (std::optional<LiveRunProblem> p = problem(*part.project, partSettings(part, show))) {
            p->text = QStringLiteral("%1: %2").arg(part.name, p->text);
            return p;
        }
    }
    return std::nullopt;
}

std::vector<RigEnginePart> LiveRun::rigParts(const std::vector<RigRunPart>& parts,
                                             int syncUniverse) {
    std::vector<RigEnginePart> made;
    for (const RigRunPart& part : parts) {
        SinkSettings sink = sinkSettings(*part.project, part.device);
        const int device = part.device.device;
        if (outputDevices()[device].network) {
            // The rig sends the synchronisation once for all its universes.
            sink.network.settings.syncUniverse =
                sink.network.settings.protocol == NetworkProtocol::Sacn ? syncUniverse : 0;
            sink.network.syncsItself = false;
        }
        SinkSettings again = sink;
        again.network.lookUp = lookUpWithoutWaiting(sink.network.lookUp);
        again.network.stop = {};
        made.push_back({part.project, outputSinkMaker(device, sink), outputSinkMaker(device, again),
                        part.name});
    }
    return made;
}

std::optional<LiveRunProblem> LiveRun::startRig(const std::vector<RigRunPart>& parts,
                                                const LiveRunSettings& show, int syncUniverse) {
    stop();
    if (std::optional<LiveRunProblem> p = rigProblem(parts, show, syncUniverse)) {
        return p;
    }
    m_parts.assign(parts.size(), RigPartState{});
    launch(
        [&](unsigned run) {
            // Made here, once the run's stop of a look-up is in place.
            std::vector<RigEnginePart> made = rigParts(parts, syncUniverse);
            // Told on the output thread, heard on this one; a part's change is rare, and what
            // is still on its way when the run is over is dropped.
            auto changed = [this, run](int part, const RigPartState& state) {
                QMetaObject::invokeMethod(
                    this,
                    [this, run, part, state] {
                        if (run == m_run && part < static_cast<int>(m_parts.size())) {
                            m_parts[static_cast<size_t>(part)] = state;
                            emit partChanged(part, state);
                        }
                    },
                    Qt::QueuedConnection);
            };
            return std::make_unique<RigEngine>(std::move(made), show.passes, std::move(changed));
        },
        show);
    return std::nullopt;
}

std::optional<LiveRunProblem> LiveRun::startTest(const MainModule& project,
                                                 const LiveRunSettings& settings,
                                                 std::shared_ptr<const ChannelTest> test) {
    stop();
    if (std::optional<LiveRunProblem> p = settingsProblem(settings)) {
        return p;
    }
    if (!outputDevices()[settings.device].accepts(project.ProjectType)) {
        return LiveRunProblem{LiveRunProblem::Kind::DeviceMismatch,
                              QString::fromUtf8(DeviceMismatchText)};
    }
    m_parts.clear();
    LiveRunSettings now = settings;
    now.startAt.reset();
    now.held = false;
    now.music = nullptr;
    launch(
        [&](unsigned) {
            return std::make_unique<TransmissionEngine>(
                project, outputSinkMaker(now.device, sinkSettings(project, now)), std::move(test));
        },
        now);
    return std::nullopt;
}

void LiveRun::launch(const EngineMaker& engine, const LiveRunSettings& settings) {
    const unsigned run = ++m_run;
    m_stopLookUp = std::stop_source();
    m_lastProgress = {};
    m_music = settings.music;
    m_interval = settings.intervalMs;
    if (m_music) {
        m_music->setInterval(settings.intervalMs);
    }
    m_thread = std::make_unique<OutputThread>(engine(run), settings.intervalMs);
    m_thread->setTimingRing(m_ring);
    // Queued from the output thread; whatever is still on its way when a run is over is dropped.
    connect(m_thread.get(), &OutputThread::opened, this, [this, run] { openedIn(run); });
    connect(m_thread.get(), &OutputThread::openFailed, this,
            [this, run](const QString& error) { openFailedIn(run, error); });
    connect(m_thread.get(), &OutputThread::frameShown, this,
            [this, run](const FrameValues& values, int shown) {
                if (run == m_run) {
                    if (m_music) {
                        m_music->frameShown(shown);
                    }
                    emit frameShown(values, shown);
                }
            });
    connect(m_thread.get(), &OutputThread::passFinished, this, [this, run](int passes) {
        if (run == m_run) {
            emit passFinished(passes);
        }
    });
    connect(m_thread.get(), &OutputThread::outputEnded, this, [this, run](const QString& error) {
        if (run == m_run) {
            stop();
            emit ended(error);
        }
    });
    m_timed = settings.startAt.has_value();
    m_goGiven = !m_timed && !settings.held;
    if (m_timed) {
        m_timedStart.arm(now(), *settings.startAt);
        planClockLook();
        m_clockTimer.start();
    }
    m_state = State::Connecting;
    m_thread->beginOutput();
    if (m_goGiven) {
        // The frames follow the opening by themselves, whatever this thread is busy with.
        m_thread->go();
    }
}

void LiveRun::openedIn(unsigned run) {
    if (run != m_run || m_state != State::Connecting) {
        return;
    }
    // The time may have come since the last tick. The run then goes straight to Playing, without
    // passing through Waiting.
    if (!m_goGiven && m_timed && timeToGo()) {
        giveGo();
    }
    m_state = m_goGiven ? State::Playing : State::Waiting;
    emit opened();
    // Whoever heard it may have stopped the run already.
    if (run != m_run) {
        return;
    }
    if (m_goGiven) {
        emit started();
    } else if (m_timed) {
        emitWaiting();
    }
}

// While the device is still opening, only the go is recorded and openedIn() sets Playing later. A
// timed run can be let go early this way, as its clock timer is stopped along with it.
void LiveRun::go() {
    if (!m_thread || m_goGiven) {
        return;
    }
    giveGo();
    if (m_state == State::Waiting) {
        m_state = State::Playing;
        emit started();
    }
}

void LiveRun::openFailedIn(unsigned run, const QString& error) {
    if (run != m_run) {
        return;
    }
    stop();
    emit failed(error);
}

void LiveRun::emitWaiting() {
    emit waiting(m_timedStart.target().time(), now().secsTo(m_timedStart.target()));
}

void LiveRun::giveGo() {
    m_clockTimer.stop();
    m_goGiven = true;
    m_thread->go();
}

void LiveRun::clockTick() {
    // A tick has nothing to do once the go is given, for a run without a start time, or after the
    // run has stopped.
    if (m_goGiven || !m_timed || (m_state != State::Connecting && m_state != State::Waiting)) {
        return;
    }
    if (timeToGo()) {
        // Reached while the device still opens, the frames begin as soon as it is open.
        giveGo();
        if (m_state == State::Waiting) {
            m_state = State::Playing;
            emit started();
        }
        return;
    }
    planClockLook();
    if (m_state == State::Waiting) {
        emitWaiting();
    }
}

bool LiveRun::timeToGo() const {
    // The first frame goes out an interval after the go: given that much ahead of the time asked
    // for, the show's first frame falls on it.
    return m_timedStart.reached(now().addMSecs(m_interval));
}

void LiveRun::planClockLook() {
    // Once a second for the count-down, and the last look on the moment of the go.
    const qint64 left = now().msecsTo(m_timedStart.target()) - m_interval;
    // With 100 ms frames and 2350 ms to the target, left is 2250 and the next looks come after
    // 1000 and 1000 ms. Then 350 ms remain, left is 250, and the last look falls 100 ms ahead of
    // the target. The lower bound of 1 covers a moment already past, when left is zero or
    // negative.
    m_clockTimer.setInterval(static_cast<int>(std::clamp<qint64>(left, 1, ClockLookMs)));
}

void LiveRun::stop() {
    // No thread means no run, which makes repeated calls and the one from the destructor harmless.
    if (!m_thread) {
        return;
    }
    // Raised first, so that signals the thread has already queued are dropped when they arrive.
    ++m_run;
    m_clockTimer.stop();
    // Asked before the thread is stopped, so that a slow host look-up does not hold up the call
    // below.
    m_stopLookUp.request_stop();
    m_thread->stopOutput();
    // Read after the output has stopped and before the thread is destroyed; progress() answers
    // from this copy until the next start.
    m_lastProgress = m_thread->progress();
    m_thread.reset();
    if (m_music) {
        m_music->stop();
        m_music = nullptr;
    }
    m_state = State::Stopped;
}

void LiveRun::finishPass() {
    if (m_thread) {
        m_thread->finishPass();
    }
}

void LiveRun::finishFrame() {
    if (m_thread) {
        m_thread->finishFrame();
    }
}

void LiveRun::setInterval(int ms) {
    const int interval = nearestFrameInterval(ms);
    // Kept even without a run, though start() replaces it with its own setting. In a timed run it
    // also shifts the go, which timeToGo() places one interval ahead of the target.
    m_interval = interval;
    if (m_thread) {
        m_thread->setInterval(interval);
    }
    if (m_music) {
        m_music->setInterval(interval);
    }
}

void LiveRun::setMusic(MusicPlayer* music) {
    // Without a run the call is ignored, because start() takes the music from its settings.
    // Passing the present player again does not interrupt it.
    if (m_music == music || !m_thread) {
        return;
    }
    if (m_music) {
        // The old player gets no further frames to follow once the pointer changes, so it is
        // stopped here.
        m_music->stop();
    }
    m_music = music;
    if (m_music) {
        m_music->setInterval(m_interval);
    }
}

LiveRun::Progress LiveRun::progress() const {
    return m_thread ? m_thread->progress() : m_lastProgress;
}
