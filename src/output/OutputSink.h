#pragma once

#include "FrameEncoding.h"

#include <QString>

#include <cstdint>

#include <functional>
#include <memory>

// One output device as a live run sees it: the start steps, one frame at a time, the stop steps.
// Every device the program drives is a sink behind this interface, and the transmission engine,
// the transmission dialog and the play verb know no device of their own. A sink is made, opened,
// fed and closed on the output thread, so whatever it owns (a port, a serial line, a socket)
// belongs to that thread.
class OutputSink {
public:
    virtual ~OutputSink() = default;

    // The start steps: reset the board, open the line, bind the socket. False, with errorText(),
    // when the device cannot be used; nothing is left open then.
    virtual bool open() = 0;
    // Sends one frame of sixteen levels. False, with errorText(), when the device failed while
    // running; the sink counts as closed then.
    virtual bool send(const FrameValues& values) = 0;
    // The stop steps (darkening the lamps, releasing the device). Done once, however often called.
    virtual void close() = 0;

    // Receivers that forget a silent source want the last frame again when nothing went out for
    // this long; 0 when the device keeps its last frame by itself.
    virtual int keepAliveMs() const { return 0; }

    // Sinks that play side by side on one clock may leave their universe synchronisation to
    // whoever runs them, who sends it once after all their frames: where this sink's goes (its
    // address and port, the same number for the same place), or 0 when it has none.
    virtual uint64_t syncPlace() const { return 0; }
    // Sends that synchronisation, numbered by the caller. False, with errorText(), when the
    // device failed; the sink counts as closed then.
    virtual bool sendSync(uint8_t /*sequence*/) { return true; }

    const QString& errorText() const { return m_error; }

protected:
    QString m_error;
};

// Makes a sink where it is going to live: the output thread calls it just before opening.
using SinkMaker = std::function<std::unique_ptr<OutputSink>()>;
