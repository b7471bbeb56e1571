#include "TrackPlayer.h"

#include "TrackModel.h"

#include "Indicators.h"
#include "MainModule.h"
#include "Prompts.h"

#include <QTimer>

#include <algorithm>

TrackPlayer::TrackPlayer(const MainModule& state, Prompts& prompts, QTimer& timer,
                         SceneProvider scene, QObject* parent)
    : QObject(parent), m_state(state), m_prompts(prompts), m_timer(timer),
      m_scene(std::move(scene)) {
    // A coarse timer may fire some milliseconds off on every frame, which adds up over a track.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TrackPlayer::tick);
}

void TrackPlayer::toggle() {
    if (m_playing) {
        stop();
    } else {
        start();
    }
}

void TrackPlayer::start() {
    start(Part{});
}

void TrackPlayer::start(Part part) {
    if (m_playing) {
        return;
    }
    m_part = part;
    m_part.first = std::max(part.first, 0);
    m_part.last = std::max(part.last, m_part.first);
    m_framesBeforePart = 0;
    for (int k = 1; k <= m_part.first && k <= m_state.TrackCount; ++k) {
        m_framesBeforePart += trackEffectFrames(m_state, k).value_or(0);
    }
    m_effectIndex = m_part.first + 1;
    m_framePos = 0;
    m_framesShown = m_framesBeforePart;
    // With nothing to play the player stays stopped rather than running on frames an earlier
    // run left behind.
    if (m_effectIndex > m_state.TrackCount) {
        emit playingChanged(false);
        return;
    }
    if (!load(m_effectIndex)) {
        return;
    }
    m_playing = true;
    m_timer.start();
    emit playingChanged(true);
    if (m_showOnScene) {
        emit sceneWanted();
    }
}

void TrackPlayer::stop() {
    m_timer.stop();
    // m_framesShown and m_levels are kept, so the counter and the boxes still show the last frame.
    m_framePos = 0;
    m_playing = false;
    emit playingChanged(false);
}

void TrackPlayer::setInterval(int ms) {
    m_timer.setInterval(ms);
}

void TrackPlayer::setShowOnScene(bool on) {
    m_showOnScene = on;
    if (on) {
        emit sceneWanted();
    }
}

bool TrackPlayer::load(int index) {
    // A fresh stepper replaces the old one even if the read then fails, because fail takes the
    // error text from it.
    m_effect.emplace(QStringList{m_state.TrackPaths[static_cast<size_t>(index)]});
    if (!m_effect->prepare()) {
        fail();
        return false;
    }
    return true;
}

void TrackPlayer::fail() {
    const QString text =
        QStringLiteral("Воспроизведение трека остановлено: эффект №%1 не удалось прочитать.\n%2")
            .arg(m_effectIndex)
            .arg(m_effect->errorText());
    // The timer is stopped before the message, so no tick runs while it is up.
    stop();
    m_prompts.error(text);
}

void TrackPlayer::tick() {
    if (!m_playing) {
        return;
    }
    // An effect of no frames takes no tick: the walk goes straight on to the next one. A looped
    // part of such effects alone has no frame to show, and is not walked round for ever.
    for (int turns = 0;; ++turns) {
        if (turns > m_state.TrackCount + 1) {
            stop();
            return;
        }
        const TrackStepper::Step step = m_effect->next();
        if (step.status == TrackStepper::Status::Error) {
            fail();
            return;
        }
        if (step.status == TrackStepper::Status::Frame) {
            ++m_framePos;
            ++m_framesShown;
            m_levels = step.values;
            break;
        }
        if (!goOn()) {
            return;
        }
    }
    emit frameShown();
    if (m_showOnScene) {
        m_scene().Rendering(m_levels);
    }
}

bool TrackPlayer::goOn() {
    const bool partOver = m_part.loop && m_effectIndex >= m_part.last + 1;
    if (partOver && m_part.first + 1 <= m_state.TrackCount) {
        // Back to the part's first frame; the counter goes back with it, and so does the music.
        m_effectIndex = m_part.first + 1;
        m_framesShown = m_framesBeforePart;
    } else if (m_effectIndex + 1 > m_state.TrackCount) {
        stop();
        return false;
    } else {
        ++m_effectIndex;
    }
    m_framePos = 0;
    return load(m_effectIndex);
}

QString TrackPlayer::counterText() const {
    return ::counterText(m_framesShown, m_state.TrackFrames);
}

std::array<QColor, 16> TrackPlayer::boxColours() const {
    return deviceColours(m_levels);
}
