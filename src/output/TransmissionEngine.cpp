#include "TransmissionEngine.h"

#include <algorithm>

TransmissionEngine::TransmissionEngine(const MainModule& state, SinkMaker makeSink,
                                       TransmissionSettings settings)
    : m_makeSink(std::move(makeSink)), m_settings(settings), m_stepper(state) {}

TransmissionEngine::TransmissionEngine(const MainModule& state, SinkMaker makeSink,
                                       std::shared_ptr<const ChannelTest> test)
    : m_makeSink(std::move(makeSink)), m_stepper(state), m_test(std::move(test)) {}

TransmissionEngine::~TransmissionEngine() {
    close();
}

bool TransmissionEngine::open() {
    close();
    m_passCount = 0;
    m_last = {};
    m_framesShown = 0;
    if (!m_test && (!rewind() || !m_stepper.prepare())) {
        m_error = m_stepper.errorText();
        return false;
    }
    m_sink = m_makeSink();
    if (!m_sink->open()) {
        m_error = m_sink->errorText();
        m_sink.reset();
        return false;
    }
    return true;
}

bool TransmissionEngine::rewind() {
    // The counter shows track frames, so a part that starts later counts on from there.
    m_framesShown = std::max(m_settings.fromFrame, 1) - 1;
    return m_stepper.seek(m_settings.fromFrame);
}

bool TransmissionEngine::partOver() const {
    return m_settings.toFrame > 0 && m_framesShown >= m_settings.toFrame;
}

void TransmissionEngine::close() {
    if (m_sink) {
        m_sink->close();
        m_sink.reset();
    }
}

TransmissionEngine::Tick TransmissionEngine::tick() {
    if (m_test) {
        const FrameValues values = m_test->values();
        if (!send(values)) {
            return {Tick::Kind::Failed};
        }
        m_last = values;
        return {Tick::Kind::Frame, values, ++m_framesShown};
    }
    if (lastFrameAsked()) {
        return {Tick::Kind::Finished};
    }
    TrackStepper::Step step = partOver() ? TrackStepper::Step{} : m_stepper.next();
    if (step.status == TrackStepper::Status::End) {
        ++m_passCount;
        if ((!m_settings.LoopForever && m_passCount >= m_settings.RepeatCount) || lastPassAsked()) {
            return {Tick::Kind::Finished};
        }
        if (!rewind()) {
            m_error = m_stepper.errorText();
            return {Tick::Kind::Failed};
        }
        step = partOver() ? TrackStepper::Step{} : m_stepper.next();
        if (step.status == TrackStepper::Status::End) {
            // Only effects without frames, or a part without any: there is nothing to show in
            // any pass.
            return {Tick::Kind::Finished};
        }
    }
    if (step.status == TrackStepper::Status::Error) {
        m_error = m_stepper.errorText();
        return {Tick::Kind::Failed};
    }
    ++m_framesShown;
    if (!send(step.values)) {
        return {Tick::Kind::Failed};
    }
    m_last = step.values;
    // The next effect is read now, in the frame's spare time, rather than when its first frame
    // falls due: reading a file is no work to do between a deadline and its frame. A file that
    // cannot be read fails that next tick, as it did.
    m_stepper.prepare();
    return {Tick::Kind::Frame, step.values, m_framesShown};
}

bool TransmissionEngine::resend() {
    return send(m_last);
}

int TransmissionEngine::keepAliveMs() const {
    return m_sink ? m_sink->keepAliveMs() : 0;
}

bool TransmissionEngine::send(const FrameValues& values) {
    if (!m_sink) {
        return false;
    }
    if (!m_sink->send(values)) {
        m_error = m_sink->errorText();
        return false;
    }
    return true;
}
