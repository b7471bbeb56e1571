#include "TrackStepper.h"

#include "MainModule.h"

#include <algorithm>

namespace {
QStringList trackPathsOf(const MainModule& state) {
    QStringList paths;
    for (int i = 1; i <= state.TrackCount; ++i) {
        paths << state.TrackPaths[static_cast<size_t>(i)];
    }
    return paths;
}
} // namespace

TrackStepper::TrackStepper(const MainModule& state)
    : TrackStepper(trackPathsOf(state), deviceType(state.ProjectType).channels) {}

TrackStepper::TrackStepper(QStringList paths, int channels)
    : m_paths(std::move(paths)), m_channels(channels) {}

void TrackStepper::reset() {
    m_effectIndex = 1;
    m_framePos = 0;
    m_isLoaded = false;
    m_error.clear();
}

bool TrackStepper::seek(int frame) {
    reset();
    int before = std::max(frame, 1) - 1;
    while (before > 0 && m_effectIndex <= trackCount()) {
        QString error;
        const std::optional<EffectHeader> header =
            readEffectHeader(m_paths[m_effectIndex - 1], &error);
        if (!header) {
            m_error = error;
            return false;
        }
        if (before < header->frames) {
            m_framePos = before;
            return true;
        }
        before -= header->frames;
        ++m_effectIndex;
    }
    return true;
}

bool TrackStepper::LoadNextFile(int n) {
    QString error;
    std::optional<Effect> effect = readEffectFile(m_paths[n - 1], &error);
    if (!effect) {
        m_error = error;
        return false;
    }
    m_loaded = std::move(*effect);
    m_isLoaded = true;
    return true;
}

bool TrackStepper::prepare() {
    // A stored error holds until reset: the file is not tried again.
    if (!m_error.isEmpty()) {
        return false;
    }
    while (m_effectIndex <= trackCount()) {
        if (!m_isLoaded && !LoadNextFile(m_effectIndex)) {
            return false;
        }
        // With 3 frames, positions 0 to 2 still have one to give; at 3 the walk moves on.
        if (m_framePos < m_loaded.FrameCount()) {
            return true;
        }
        ++m_effectIndex;
        m_framePos = 0;
        m_isLoaded = false;
    }
    // True at the end of the track too; next tells the two apart by m_effectIndex.
    return true;
}

TrackStepper::Step TrackStepper::next() {
    if (!prepare()) {
        return {Status::Error, {}};
    }
    if (m_effectIndex > trackCount()) {
        return {Status::End, {}};
    }
    ++m_framePos;
    Step step{Status::Frame, m_loaded.frame(m_framePos)};
    std::fill(step.values.begin() + m_channels, step.values.end(), uint8_t{0});
    return step;
}
