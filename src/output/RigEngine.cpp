#include "RigEngine.h"

#include <QStringList>

#include <algorithm>

RigEngine::RigEngine(std::vector<RigEnginePart> parts, TransmissionSettings passes,
                     PartChanged changed, Now now)
    : m_passes(passes), m_changed(std::move(changed)),
      m_now(now ? std::move(now) : [] { return Clock::now(); }) {
    m_parts.reserve(parts.size());
    for (RigEnginePart& setup : parts) {
        m_parts.emplace_back(std::move(setup));
    }
    m_syncedTo.reserve(m_parts.size());
}

RigEngine::~RigEngine() {
    close();
}

QString RigEngine::named(const Part& part, const QString& text) const {
    return QStringLiteral("%1: %2").arg(part.setup.name, text);
}

void RigEngine::setState(Part& part, RigPartState::Kind kind, const QString& text) {
    RigPartState state{kind, text};
    if (state == part.state) {
        return;
    }
    part.state = std::move(state);
    if (m_changed) {
        m_changed(static_cast<int>(&part - m_parts.data()), part.state);
    }
}

bool RigEngine::open() {
    close();
    m_passCount = 0;
    m_framesShown = 0;
    // Every effect file is looked at before any device is touched, as for a project alone.
    for (Part& part : m_parts) {
        if (!part.stepper.seek(1) || !part.stepper.prepare()) {
            m_error = named(part, part.stepper.errorText());
            return false;
        }
        part.over = part.darkSent = part.broken = false;
        part.last = {};
    }
    QStringList failures;
    for (Part& part : m_parts) {
        if (!openPart(part, part.setup.open)) {
            failures << part.state.text;
        }
    }
    if (failures.size() == static_cast<int>(m_parts.size())) {
        m_error = failures.join(u'\n');
        close();
        return false;
    }
    return true;
}

bool RigEngine::openPart(Part& part, const SinkMaker& make) {
    std::unique_ptr<OutputSink> sink = make();
    if (!sink->open()) {
        part.retryAt = m_now() + RetryEvery;
        setState(part, RigPartState::Kind::Failed, named(part, sink->errorText()));
        return false;
    }
    part.sink = std::move(sink);
    // A part whose effect failed was told so; back on its device it is dark until the next pass.
    setState(part, part.over ? RigPartState::Kind::Dark : RigPartState::Kind::Playing);
    return true;
}

void RigEngine::deviceFailed(Part& part) {
    const QString text = part.sink->errorText();
    part.sink.reset();
    part.retryAt = m_now() + RetryEvery;
    setState(part, RigPartState::Kind::Failed, named(part, text));
}

void RigEngine::close() {
    std::vector<Part*> open;
    for (Part& part : m_parts) {
        if (part.sink) {
            open.push_back(&part);
        }
    }
    if (open.empty()) {
        return;
    }
    // Every device gets its dark frame, held to one clock as the show was, before any of them
    // hears the stop steps: a receiver that has let a source go shows none of its frames.
    const FrameValues dark{};
    for (Part* part : open) {
        part->sink->send(dark);
    }
    sync();
    for (Part* part : open) {
        part->sink->close();
        part->sink.reset();
    }
}

void RigEngine::rewindAll() {
    for (Part& part : m_parts) {
        part.over = part.darkSent = part.broken = false;
        if (!part.stepper.seek(1)) {
            part.broken = true;
            part.over = true;
            setState(part, RigPartState::Kind::Broken, named(part, part.stepper.errorText()));
        }
    }
}

bool RigEngine::stepAll() {
    bool any = false;
    for (Part& part : m_parts) {
        if (part.over) {
            continue;
        }
        const TrackStepper::Step step = part.stepper.next();
        switch (step.status) {
        case TrackStepper::Status::Frame:
            part.last = step.values;
            any = true;
            break;
        case TrackStepper::Status::End:
            part.over = true;
            break;
        case TrackStepper::Status::Error:
            part.over = true;
            part.broken = true;
            setState(part, RigPartState::Kind::Broken, named(part, part.stepper.errorText()));
            break;
        }
    }
    return any;
}

FrameEngine::Tick RigEngine::tick() {
    if (lastFrameAsked()) {
        return {Tick::Kind::Finished};
    }
    if (!stepAll()) {
        ++m_passCount;
        if ((!m_passes.LoopForever && m_passCount >= m_passes.RepeatCount) || lastPassAsked()) {
            return {Tick::Kind::Finished};
        }
        rewindAll();
        // The counter shows the show's frames, from 1 in every pass.
        m_framesShown = 0;
        if (!stepAll()) {
            // No part has a frame to show in any pass.
            return {Tick::Kind::Finished};
        }
    }
    ++m_framesShown;
    sendAll();
    // The next effects are read, and failed devices tried again, in the frame's spare time: all
    // of this frame has gone out by now.
    for (Part& part : m_parts) {
        if (!part.over) {
            part.stepper.prepare();
        }
    }
    retryFailed();
    return {Tick::Kind::Frame, m_parts.front().last, m_framesShown};
}

void RigEngine::sendAll() {
    for (Part& part : m_parts) {
        if (!part.over) {
            sendTo(part, part.last);
            if (part.sink && !part.broken) {
                setState(part, RigPartState::Kind::Playing);
            }
        } else if (!part.darkSent) {
            part.darkSent = true;
            part.last = {};
            sendTo(part, part.last);
            if (part.sink && !part.broken) {
                setState(part, RigPartState::Kind::Dark);
            }
        }
    }
    sync();
}

bool RigEngine::sendTo(Part& part, const FrameValues& values) {
    if (!part.sink) {
        return false;
    }
    if (!part.sink->send(values)) {
        deviceFailed(part);
        return false;
    }
    return true;
}

void RigEngine::sync() {
    // One synchronisation a frame to each place, however many universes went there.
    m_syncedTo.clear();
    bool any = false;
    for (Part& part : m_parts) {
        const uint64_t place = part.sink ? part.sink->syncPlace() : 0;
        if (place == 0 ||
            std::find(m_syncedTo.begin(), m_syncedTo.end(), place) != m_syncedTo.end()) {
            continue;
        }
        m_syncedTo.push_back(place);
        any = true;
        if (!part.sink->sendSync(m_syncSequence)) {
            deviceFailed(part);
        }
    }
    if (any) {
        ++m_syncSequence;
    }
}

void RigEngine::retryFailed() {
    const Clock::time_point now = m_now();
    for (Part& part : m_parts) {
        if (part.sink || part.state.kind != RigPartState::Kind::Failed || now < part.retryAt) {
            continue;
        }
        if (openPart(part, part.setup.reopen) && part.over && part.darkSent) {
            // Back after its end: it shows the dark its end left.
            part.sink->send(part.last);
        }
    }
}

bool RigEngine::resend() {
    for (Part& part : m_parts) {
        sendTo(part, part.last);
    }
    sync();
    retryFailed();
    return true;
}

int RigEngine::keepAliveMs() const {
    int shortest = 0;
    for (const Part& part : m_parts) {
        const int ms = part.sink ? part.sink->keepAliveMs() : 0;
        if (ms > 0 && (shortest == 0 || ms < shortest)) {
            shortest = ms;
        }
    }
    return shortest;
}
