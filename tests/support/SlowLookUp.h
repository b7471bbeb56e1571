#pragma once

#include "NetworkSink.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// A name server that takes its time: every name it is asked for is this machine, answered when
// the test releases it or after some seconds. What it shares with its look-ups outlives the test,
// as an answer may come after the run that asked has stopped.
class SlowLookUp {
public:
    static constexpr std::chrono::seconds Slowness{5};

    HostLookUp function() const {
        return [state = m_state](const QString&) {
            std::unique_lock lock(state->mutex);
            state->releasedOrLate.wait_for(lock, Slowness, [&state] { return state->released; });
            state->answered = true;
            return HostAddresses{{Ipv4Address::loopback()}, {}};
        };
    }
    void release() {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->releasedOrLate.notify_all();
    }
    // A look-up has come back with its answer.
    bool answered() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->answered;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable releasedOrLate;
        bool released = false;
        bool answered = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
