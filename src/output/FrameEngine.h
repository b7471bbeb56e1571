#pragma once

#include "FrameEncoding.h"

#include <QString>

#include <atomic>

// What the output thread runs, one tick per frame: a project's track on one device, or a rig's
// parts, each on its own device, on the one frame clock. It knows nothing of threads or clocks;
// the output thread calls it.
class FrameEngine {
public:
    virtual ~FrameEngine() = default;

    // The start steps. False, with errorText(), when the run cannot start; nothing is left open
    // then.
    virtual bool open() = 0;
    // The stop steps. Done once, however often called.
    virtual void close() = 0;

    struct Tick {
        enum class Kind { Frame, Finished, Failed } kind = Kind::Finished;
        FrameValues values{};
        int FramesShown = 0;
    };
    // One frame: the next frame goes out, or the last pass is over (nothing goes out), or the run
    // failed (errorText() says why).
    virtual Tick tick() = 0;
    // Sends the last frame again, for devices that forget a silent source. False, with
    // errorText(), when the run failed.
    virtual bool resend() = 0;
    // How long the open devices may stay silent; 0 for as long as they like.
    virtual int keepAliveMs() const = 0;

    // The pass under way is the last, however many were asked for. Safe from any thread.
    void finishPass() { m_lastPass.store(true, std::memory_order_relaxed); }
    // The frame out now is the last: the next tick ends the run. Safe from any thread.
    void finishFrame() { m_lastFrame.store(true, std::memory_order_relaxed); }

    const QString& errorText() const { return m_error; }
    int PassCount() const { return m_passCount; }

protected:
    bool lastPassAsked() const { return m_lastPass.load(std::memory_order_relaxed); }
    bool lastFrameAsked() const { return m_lastFrame.load(std::memory_order_relaxed); }

    int m_passCount = 0;
    QString m_error;

private:
    std::atomic<bool> m_lastPass = false;
    std::atomic<bool> m_lastFrame = false;
};
