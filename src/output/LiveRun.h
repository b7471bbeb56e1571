#pragma once

#include "ChannelTest.h"
#include "FrameEncoding.h"
#include "NetworkSettings.h"
#include "NetworkSink.h"
#include "OutputDevices.h"
#include "OutputThread.h"
#include "PortIo.h"
#include "RigEngine.h"
#include "TransmissionEngine.h"
#include "TransmissionRules.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class MusicPlayer;
struct MainModule;

// Everything a live run is told besides the show.
struct LiveRunSettings {
    int device = 0; // an index of outputDevices()
    uint16_t LptBase = LptBase378;
    int ComPort = 1;
    // Where a network device sends; none: the settings kept for this machine. The device decides
    // the protocol either way.
    std::optional<NetworkSettings> network;
    TransmissionSettings passes;
    int intervalMs = 100;
    std::optional<QTime> startAt; // none: the frames begin as soon as the device is open
    // The frames wait for go() once the device is open, for a caller that keeps its own time
    // (the schedule opens a show ahead of its window and lets it go on the window's start).
    bool held = false;
    MusicPlayer* music = nullptr; // follows the frames as they go out; none: no music
};

// Why a run is not started. Nothing has touched any device then.
struct LiveRunProblem {
    enum class Kind {
        Settings,       // the run's own settings cannot be used (the interval, the network)
        DeviceMismatch, // the device does not play the project's type
        EmptyTrack,     // there is nothing to play
    };
    Kind kind;
    QString text;
};

// One part of a rig's run: a project and the device it plays on. Of its settings only the
// device's count (the device, the ports, the network); the passes, the interval, the start and
// the music are the rig's.
struct RigRunPart {
    const MainModule* project = nullptr; // outlives the run
    LiveRunSettings device;
    QString name; // how messages name the part: «Часть 2 («roof.prj»)»
};

// One live run of a project's track on one output device, from the checks to the stop steps,
// for whoever starts it: the transmission dialog, the play verb, the schedule. They gather the
// settings and show what it reports; every rule of a run is checked here.
//
// The device is opened on the output thread, so start() returns at once even when a host name
// takes seconds to look up; opened() or failed() follows. The port and the sink belong to the
// run until it has stopped or ended. Its signals arrive on the thread that made it, which needs
// an event loop.
class LiveRun : public QObject {
    Q_OBJECT
public:
    enum class State {
        Stopped,
        Connecting, // the device is being opened
        Waiting,    // open, and a timed start waits for its time
        Playing,
    };
    using Clock = std::function<QDateTime()>;
    using Progress = OutputThread::Progress;

    // `clock` tells the time of day of a timed start; the system clock when empty.
    explicit LiveRun(PortIo& port, QObject* parent = nullptr, Clock clock = {});
    // A run still going ends with the stop steps.
    ~LiveRun() override;

    // The first thing wrong with the settings alone, before any show is at hand.
    static std::optional<LiveRunProblem> settingsProblem(const LiveRunSettings& settings);
    // The first reason `project` cannot be played with `settings`.
    static std::optional<LiveRunProblem> problem(const MainModule& project,
                                                 const LiveRunSettings& settings);

    // Checks, then begins opening the device; the track is read from its files as the run goes.
    // A problem is returned, and nothing done, when the run cannot start; a run already going is
    // stopped first.
    std::optional<LiveRunProblem> start(const MainModule& project, const LiveRunSettings& settings);
    // A channel test on the device of `settings` in place of the track: the same checks of the
    // settings and of the device against the project's type (an empty track is no matter), the
    // same opening, frame clock and stop steps, and every frame what `test` lights then, until
    // stop(). The passes, a timed start and the music of `settings` do not apply.
    std::optional<LiveRunProblem> startTest(const MainModule& project,
                                            const LiveRunSettings& settings,
                                            std::shared_ptr<const ChannelTest> test);
    // The first reason the rig cannot be played: a part's settings, device or track (the part
    // named), the run's own settings, or a synchronisation universe out of range.
    static std::optional<LiveRunProblem> rigProblem(const std::vector<RigRunPart>& parts,
                                                    const LiveRunSettings& show, int syncUniverse);
    // Checks, then begins opening every part's device; the parts play on the one frame clock of
    // this run, as RigEngine tells. With `syncUniverse` (0: none), every E1.31 part names it in
    // its data and one synchronisation packet follows each frame of all of them. A part whose
    // device fails is told by partChanged() and the others play on; failed() follows only when
    // no device opens.
    std::optional<LiveRunProblem> startRig(const std::vector<RigRunPart>& parts,
                                           const LiveRunSettings& show, int syncUniverse = 0);
    // The frames of a held run begin: the first goes out one interval after this, or after the
    // opening when the device is still being opened.
    void go();
    // The stop steps, done before this returns. It does not wait for a host name being looked up.
    // Nothing is signalled; done once, however often called.
    void stop();

    // The pass under way is the run's last; ended() follows when it is over.
    void finishPass();
    // The frame out now is the run's last; ended() follows at the end of its interval.
    void finishFrame();
    // A new frame interval, from the next frame of a run going.
    void setInterval(int ms);
    // Other music to follow the frames of the run going from the next one, or none.
    void setMusic(MusicPlayer* music);
    // Every frame sent also goes into `ring`, from the next start.
    void setTimingRing(TimingRing* ring) { m_ring = ring; }
    // How host names are looked up, in place of the network's name service.
    void setHostLookUp(HostLookUp lookUp) { m_lookUp = std::move(lookUp); }

    State state() const { return m_state; }
    // How each part of a rig's run stands, as last told; empty for a project alone.
    const std::vector<RigPartState>& partStates() const { return m_parts; }
    // Where the run is and how it keeps its time; after the end, as it ended.
    Progress progress() const;
    // Looks at the clock while a timed start waits: every second, and at the time itself.
    QTimer* clockTimer() { return &m_clockTimer; }

public slots:
    // A look at the clock for a timed start; the clock timer calls it.
    void clockTick();

signals:
    // The device is open: the run waits for its start time or plays.
    void opened();
    // The device could not be opened; the run is over and nothing is left open.
    void failed(const QString& error);
    // A timed start waits: when the device has opened, then at every look at the clock.
    void waiting(const QTime& at, qint64 secondsLeft);
    // The frames have begun: the first goes out one interval after the opening, or after the
    // time of a timed start.
    void started();
    void frameShown(const FrameValues& values, int framesShown);
    void passFinished(int passes);
    // The run ended by itself: the last pass is over (no text), or an effect file or the device
    // failed (the text). The stop steps are done.
    void ended(const QString& error);
    // A part of a rig's run stands otherwise: it plays, is dark, or its device failed.
    void partChanged(int part, const RigPartState& state);

private:
    SinkSettings sinkSettings(const MainModule& project, const LiveRunSettings& settings);
    std::vector<RigEnginePart> rigParts(const std::vector<RigRunPart>& parts, int syncUniverse);
    // Makes the engine once the run is numbered, so that what it tells can be told apart from
    // an earlier run's.
    using EngineMaker = std::function<std::unique_ptr<FrameEngine>(unsigned run)>;
    void launch(const EngineMaker& engine, const LiveRunSettings& settings);
    void openedIn(unsigned run);
    void openFailedIn(unsigned run, const QString& error);
    void giveGo();
    void emitWaiting();
    QDateTime now() const { return m_clock(); }
    bool timeToGo() const;
    void planClockLook();

    PortIo& m_port;
    Clock m_clock;
    HostLookUp m_lookUp;
    TimingRing* m_ring = nullptr;
    MusicPlayer* m_music = nullptr;
    int m_interval = 100;
    State m_state = State::Stopped;
    std::unique_ptr<OutputThread> m_thread;
    std::stop_source m_stopLookUp;
    unsigned m_run = 0;     // tells the signals of an earlier run from those of the present one
    bool m_goGiven = false; // the output thread may send frames once the device is open
    TimedStart m_timedStart;
    bool m_timed = false; // the frames wait for m_timedStart
    QTimer m_clockTimer;
    Progress m_lastProgress;
    std::vector<RigPartState> m_parts;
};
