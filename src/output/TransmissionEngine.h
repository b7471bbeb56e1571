#pragma once

#include "ChannelTest.h"
#include "FrameEngine.h"
#include "OutputSink.h"
#include "TrackStepper.h"

#include <QString>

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
class TransmissionEngine : public FrameEngine {
public:
    TransmissionEngine(const MainModule& state, SinkMaker makeSink, TransmissionSettings settings);
    // A channel test instead of the track: every tick sends what `test` lights then, until the
    // run is stopped.
    TransmissionEngine(const MainModule& state, SinkMaker makeSink,
                       std::shared_ptr<const ChannelTest> test);
    ~TransmissionEngine() override;

    // The start steps: the first effect is read before any device is touched, then the sink is
    // made and opened. False, with errorText(), when any of it fails; nothing is left open then.
    bool open() override;
    // The stop steps of the sink. Done once, however often called.
    void close() override;
    // One frame: the next frame of the track goes out, or the last pass is over (nothing goes
    // out), or an effect file or the device failed (errorText() says which).
    Tick tick() override;
    bool resend() override;
    int keepAliveMs() const override;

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
    int m_framesShown = 0;
};
