#pragma once

#include "OutputSink.h"
#include "SerialLine.h"

// The light controller on a serial line: the ten-byte frame of every frame, and a dark frame as
// the stop steps.
class SerialSink : public OutputSink {
public:
    // `frameTimeoutMs`: how long a frame may take to leave the line.
    SerialSink(int comPort, int frameTimeoutMs);
    ~SerialSink() override;

    bool open() override;
    bool send(const FrameValues& values) override;
    void close() override;

private:
    int m_comPort;
    int m_frameTimeoutMs;
    SerialLine m_line;
};
