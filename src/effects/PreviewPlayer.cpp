#include "PreviewPlayer.h"

#include "Effect.h"
#include "Indicators.h"
#include "NumberText.h"

#include <QTimer>

#include <algorithm>

namespace {
// Whole minutes with the sign blank, a colon, then the seconds as they are: " 1:40", " 0:5".
QString minutesAndSeconds(int frames) {
    const int seconds = frames / 10;
    return signedNumber(seconds / 60) + u':' + QString::number(seconds % 60);
}
} // namespace

PreviewPlayer::PreviewPlayer(const Effect& effect, QTimer& timer, SceneProvider scene,
                             QObject* parent)
    : QObject(parent), m_effect(effect), m_timer(timer), m_scene(std::move(scene)) {
    // A coarse timer may fire some milliseconds off on every frame, which adds up over an effect.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(DefaultInterval);
    connect(&m_timer, &QTimer::timeout, this, &PreviewPlayer::tick);
}

void PreviewPlayer::playStop() {
    m_playPos = 0;
    if (m_playing) {
        stop();
    } else {
        m_first = 1;
        m_last = 0;
        start();
    }
}

void PreviewPlayer::playFrames(int first, int last) {
    if (first < 1 || last < first) {
        return;
    }
    if (m_playing) {
        stop();
    }
    m_first = first;
    m_last = last;
    m_playPos = 0;
    start();
}

void PreviewPlayer::start() {
    m_playing = true;
    m_paused = false;
    m_timer.start();
    emit playingChanged(true);
    emit changed();
}

void PreviewPlayer::stop() {
    m_timer.stop();
    m_playing = false;
    m_paused = false;
    m_playPos = 0;
    m_progress = 0;
    emit playingChanged(false);
    emit changed();
}

void PreviewPlayer::pause() {
    if (!m_playing) {
        return;
    }
    m_paused = !m_paused;
    if (m_paused) {
        m_timer.stop();
        // Paused before the first frame of a run there is no frame shown; the grid goes to the
        // start of the effect, where the run begins.
        emit pausedAt(std::max<int>(m_playPos, 1));
    } else {
        m_timer.start();
    }
    emit changed();
}

void PreviewPlayer::setSpeed(int ms) {
    m_timer.setInterval(ms);
    emit changed();
}

void PreviewPlayer::setLoop(bool on) {
    m_loop = on;
}

void PreviewPlayer::setShowOnScene(bool on) {
    m_showOnScene = on;
    if (on) {
        emit sceneWanted();
    }
}

QString PreviewPlayer::stateText() const {
    if (!m_playing) {
        return {};
    }
    return m_paused ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

QString PreviewPlayer::speedText() const {
    return QString::number(m_timer.interval()) + QStringLiteral("ms");
}

void PreviewPlayer::tick() {
    if (!m_playing || m_paused) {
        return;
    }
    m_playPos = static_cast<int16_t>(m_playPos == 0 ? m_first : m_playPos + 1);
    const int last =
        m_last == 0 ? m_effect.FrameCount() : std::min<int>(m_last, m_effect.FrameCount());
    if (m_playPos > last) {
        m_playPos = 0;
        // Looping, the next tick shows the first frame: the last one stays up for one more tick.
        if (!m_loop) {
            stop();
        }
        return;
    }
    m_counter = ::counterText(m_playPos, m_effect.FrameCount());
    m_time = minutesAndSeconds(m_playPos) + u'/' + minutesAndSeconds(m_effect.FrameCount());
    SceneTarget::Frame levels{};
    for (int c = 1; c <= m_effect.ChannelCount(); ++c) {
        const uint8_t v = m_effect.value(c, m_playPos);
        m_boxes[static_cast<size_t>(c - 1)] = indicatorColor(v, GreyRule::Editor);
        levels[static_cast<size_t>(c - 1)] = v;
    }
    m_progress = m_playPos;
    emit changed();
    if (m_showOnScene) {
        m_scene().Rendering(levels);
    }
}
