#pragma once

#include "OutputSink.h"

#include <cstdint>

class PortIo;

// A lamp board on the parallel port: 8 channels on the data register, or 16 through the data
// and control registers. Opening and closing both darken the board with the reset sequence.
class LptSink : public OutputSink {
public:
    LptSink(PortIo& port, uint16_t base, int channels);
    ~LptSink() override;

    bool open() override;
    bool send(const FrameValues& values) override;
    void close() override;

private:
    // True when the port took every write.
    bool write(const RegisterWrites& writes);

    PortIo& m_port;
    uint16_t m_base;
    int m_channels;
    bool m_open = false;
};
