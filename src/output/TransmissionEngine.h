#pragma once

#include "ChannelTest.h"
#include "FrameEncoding.h"
#include "OutputSink.h"
#include "TrackStepper.h"

#include <QString>

#include <atomic>

#include <memory>

struct MainModule;

// What a run of the transmission is told when it starts, besides its device.
struct TransmissionSettings {
    int RepeatCount = 1;
    bool LoopForever = false;
    // The part of the track every pass plays, in track frames from 1; `toFrame` 0 plays on to
    // the track's end.
    int fromFrame = 1;
    int toFrame = 0;
};

// One run of live output: the walk over the track and the passes, sent to one sink. It knows
// nothing of windows, clocks or devices; whoever owns it calls tick() once per frame.
class TransmissionEngine {
public:
    TransmissionEngine(const MainModule& state, SinkMaker makeSink, TransmissionSettings settings);
    // A channel test instead of the track: every tick sends what `test` lights then, until the
    // run is stopped.
    TransmissionEngine(const MainModule& state, SinkMaker makeSink,
                       std::shared_ptr<const ChannelTest> test);
    ~TransmissionEngine();

    // The start steps: the first effect is read before any device is touched, then the sink is
    // made and opened. False, with errorText(), when any of it fails; nothing is left open then.
    bool open();
    // The stop steps of the sink. Done once, however often called.
    void close();

    struct Tick {
        enum class Kind { Frame, Finished, Failed } kind = Kind::Finished;
        FrameValues values{};
        int FramesShown = 0;
    };
    // One frame: the next frame of the track goes out, or the last pass is over (nothing goes
    // out), or an effect file or the device failed (errorText() says which).
    Tick tick();
    // Sends the last frame again, for devices that forget a silent source. False, with
    // errorText(), when the device failed.
    bool resend();
    // How long the open sink may stay silent; 0 for as long as it likes.
    int keepAliveMs() const;

    // The pass under way is the last, however many were asked for. Safe from any thread.
    void finishPass() { m_lastPass.store(true, std::memory_order_relaxed); }
    // The frame out now is the last: the next tick ends the run. Safe from any thread.
    void finishFrame() { m_lastFrame.store(true, std::memory_order_relaxed); }

    const QString& errorText() const { return m_error; }
    int PassCount() const { return m_passCount; }

private:
    bool send(const FrameValues& values);
    // Back to the first frame of the part, for the first pass and every one after it.
    bool rewind();
    // The last frame of the part asked for has gone out.
    bool partOver() const;

    SinkMaker m_makeSink;
    TransmissionSettings m_settings;
    TrackStepper m_stepper;
    std::shared_ptr<const ChannelTest> m_test;
    std::unique_ptr<OutputSink> m_sink;
    FrameValues m_last{};
    int m_passCount = 0;
    int m_framesShown = 0;
    std::atomic<bool> m_lastPass = false;
    std::atomic<bool> m_lastFrame = false;
    QString m_error;
};
