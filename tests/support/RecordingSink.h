#pragma once

#include "OutputSink.h"

#include <memory>
#include <mutex>
#include <vector>

// A sink that keeps every frame it is sent; what it records outlives the sink, which the engine
// makes and destroys on the output thread.
class RecordingSink : public OutputSink {
public:
    struct Log {
        std::mutex mutex;
        int opens = 0;
        int closes = 0;
        std::vector<FrameValues> frames;

        std::vector<FrameValues> sent() {
            std::lock_guard lock(mutex);
            return frames;
        }
    };

    RecordingSink(std::shared_ptr<Log> log, int keepAliveMs = 0)
        : m_log(std::move(log)), m_keepAliveMs(keepAliveMs) {}

    bool open() override {
        std::lock_guard lock(m_log->mutex);
        ++m_log->opens;
        return true;
    }
    bool send(const FrameValues& values) override {
        std::lock_guard lock(m_log->mutex);
        m_log->frames.push_back(values);
        return true;
    }
    void close() override {
        std::lock_guard lock(m_log->mutex);
        ++m_log->closes;
    }
    int keepAliveMs() const override { return m_keepAliveMs; }

    static SinkMaker maker(std::shared_ptr<Log> log, int keepAliveMs = 0) {
        return [log, keepAliveMs] { return std::make_unique<RecordingSink>(log, keepAliveMs); };
    }

private:
    std::shared_ptr<Log> m_log;
    int m_keepAliveMs;
};
