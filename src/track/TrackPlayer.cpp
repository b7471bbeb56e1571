/*
 * Plays a track by pulling one frame per timer tick from a stepper that holds a single effect, and
 * keeps that frame's levels for the indicator boxes and the scene. When the stepper reports its
 * end, tick loads the next effect within the same tick, so the change costs no frame time. An
 * unreadable file, at the start or midway, ends in fail, which stops the player and tells the
 * user.
 */
#include "TrackPlayer.h"

#include "Indicators.h"
#include "MainModule.h"
#include "Prompts.h"

#include <QTimer>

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
    if (m_playing) {
        return;
    }
    m_effectIndex = 1;
    m_framePos = 0;
    m_framesShown = 0;
    // With nothing to play the player stays stopped rather than running on frames an earlier
    // run left behind.
    if (m_state.TrackCount == 0) {
        // Announced even though nothing started, so a play button that was pressed down can go
        // back up.
        emit playingChanged(false);
        return;
    }
    if (!load(1)) {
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
    // An effect of no frames takes no tick: the walk goes straight on to the next one.
    for (;;) {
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
        // With 3 effects on the track, the end of effect 3 gives 4 > 3 and stops.
        if (m_effectIndex + 1 > m_state.TrackCount) {
            stop();
            return;
        }
        ++m_effectIndex;
        m_framePos = 0;
        if (!load(m_effectIndex)) {
            return;
        }
    }
    emit frameShown();
    if (m_showOnScene) {
        m_scene().Rendering(m_levels);
    }
}

QString TrackPlayer::counterText() const {
    return ::counterText(m_framesShown, m_state.TrackFrames);
}

std::array<QColor, 16> TrackPlayer::boxColours() const {
    std::array<QColor, 16> out;
    for (size_t c = 0; c < out.size(); ++c) {
        out[c] = indicatorColor(m_levels[c], GreyRule::Device);
    }
    return out;
}
