#pragma once

#include "FrameEngine.h"
#include "OutputSink.h"
#include "TransmissionEngine.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct MainModule;

// One part of a rig as its run is told it: a project, its device and the name messages give it.
struct RigEnginePart {
    const MainModule* project = nullptr; // outlives the run
    SinkMaker open;                      // the first opening, before the frames: it may wait
    // The tries after a failure, between two frames: it must not wait (a name server that does
    // not answer would hold every other part's frames up).
    SinkMaker reopen;
    QString name; // how messages name the part: «Часть 2 («roof.prj»)»
};

// How a part of a rig stands, as the window and the verb show it.
struct RigPartState {
    enum class Kind {
        Connecting, // its device is being opened
        Playing,
        Dark,   // its track is over for this pass; the others play on
        Failed, // its device failed (the text): it is tried again every few seconds
        Broken, // an effect file failed (the text): it stays dark for the rest of the pass
    };
    Kind kind = Kind::Connecting;
    QString text; // for Failed and Broken: what went wrong, naming the part
    bool operator==(const RigPartState&) const = default;
};

// The parts of a rig on one frame clock: every tick, each part's next frame goes out to its own
// device, one after the other, before the next frame of any. The show lasts as long as its
// longest part, and the passes count over that; a part whose track is over sends one dark frame
// and waits for the next pass. A device that fails is named and tried again while the others play
// on, and keeps its place in the show meanwhile: it comes back on the frame the others are at.
// The run fails only when no device opens at all.
class RigEngine : public FrameEngine {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    // Told on the output thread when a part's state changes.
    using PartChanged = std::function<void(int part, const RigPartState& state)>;

    static constexpr std::chrono::seconds RetryEvery{5};

    // `now` is the clock the tries again are timed by; the steady clock when empty.
    RigEngine(std::vector<RigEnginePart> parts, TransmissionSettings passes,
              PartChanged changed = {}, Now now = {});
    ~RigEngine() override;

    // Reads every part's first effect (a file that cannot be read refuses the run, naming the
    // part), then opens every device. False only when none of them opens.
    bool open() override;
    void close() override;
    Tick tick() override;
    bool resend() override;
    int keepAliveMs() const override;

    const RigPartState& partState(int part) const { return m_parts.at(part).state; }
    int partCount() const { return static_cast<int>(m_parts.size()); }

private:
    struct Part {
        Part(RigEnginePart made) : setup(std::move(made)), stepper(*setup.project) {}
        RigEnginePart setup;
        TrackStepper stepper;
        std::unique_ptr<OutputSink> sink;
        FrameValues last{};    // what the device shows now
        bool over = false;     // its track is over for this pass
        bool darkSent = false; // the dark frame of its end has gone out
        bool broken = false;   // an effect file failed this pass
        Clock::time_point retryAt{};
        RigPartState state;
    };
    void setState(Part& part, RigPartState::Kind kind, const QString& text = {});
    QString named(const Part& part, const QString& text) const;
    bool openPart(Part& part, const SinkMaker& make);
    void deviceFailed(Part& part);
    // Every part back to the first frame of its track.
    void rewindAll();
    // The next frame of every part; false when every track is over.
    bool stepAll();
    void sendAll();
    bool sendTo(Part& part, const FrameValues& values);
    void sync();
    void retryFailed();

    std::vector<Part> m_parts;
    TransmissionSettings m_passes;
    PartChanged m_changed;
    Now m_now;
    int m_framesShown = 0;
    uint8_t m_syncSequence = 0;
    std::vector<uint64_t> m_syncedTo; // the places synchronised this frame; capacity kept
};
