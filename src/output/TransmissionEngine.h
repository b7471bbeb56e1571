#pragma once

#include "FrameEncoding.h"
#include "SerialLine.h"
#include "TrackStepper.h"
#include "TransmissionRules.h"

#include <QString>

#include <cstdint>

struct MainModule;
class PortIo;

// What a run of the transmission is told when it starts.
struct TransmissionSettings {
    OutputDevice device = OutputDevice::Lpt8;
    int RepeatCount = 1;
    bool LoopForever = false;
    uint16_t LptBase = 0x378;
    int ComPort = 1;
};

// One run of live output: the device, the walk over the track and the passes. It knows nothing
// of windows or clocks; whoever owns it calls tick() once per frame.
class TransmissionEngine {
public:
    TransmissionEngine(const MainModule& state, PortIo& port, TransmissionSettings settings);
    ~TransmissionEngine();

    // The start steps: the first effect is read before any device is touched, then the LPT
    // board is reset or the serial line opened. False, with errorText(), when any of it fails,
    // a port that refuses the reset included; nothing is left open then.
    bool open();
    // The stop steps: the LPT reset, or closing the serial line. Done once, however often called.
    void close();

    struct Tick {
        enum class Kind { Frame, Finished, Failed } kind = Kind::Finished;
        FrameValues values{};
        int FramesShown = 0;
    };
    // One frame: the next frame of the track goes out, or the last pass is over (nothing goes
    // out), or an effect file or the device failed (errorText() says which).
    Tick tick();

    const QString& errorText() const { return m_error; }
    int PassCount() const { return m_passCount; }
    int frameTimeoutMs = 1000; // how long a frame may take to leave on the serial line

private:
    // True when the port took every write; a frame's writes are not checked, as a board
    // without read-back cannot tell a lost one.
    bool writeRegisters(const RegisterWrites& writes);
    bool output(const FrameValues& v);

    PortIo& m_port;
    TransmissionSettings m_settings;
    TrackStepper m_stepper;
    SerialLine m_serial;
    bool m_open = false;
    int m_passCount = 0;
    int m_framesShown = 0;
    QString m_error;
};
