#include "MusicPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <cmath>

MusicPlayer::MusicPlayer(QObject* parent) : QObject(parent) {
    m_startTimer.setSingleShot(true);
    m_startTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_startTimer, &QTimer::timeout, this, &MusicPlayer::follow);
}

// The framework's player is made with the first music: a show without music never wakes the
// audio system.
void MusicPlayer::makePlayer() {
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::durationChanged, this,
            [this](qint64 ms) { m_sync.setDuration(ms); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (m_running && (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia)) {
            follow();
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& reason) {
                if (!m_error.isEmpty() || m_file.isEmpty()) {
                    return;
                }
                m_error = QStringLiteral("Не удалось воспроизвести музыку %1: %2.\n"
                                         "Показ идёт без музыки.")
                              .arg(m_file, reason);
                emit failed(m_error);
            });
}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::setMusic(const QString& file, int offsetMs) {
    m_sync.setOffset(offsetMs);
    if (file == m_file) {
        return;
    }
    if (!m_player && file.isEmpty()) {
        return;
    }
    if (!m_player) {
        makePlayer();
    }
    m_player->stop();
    m_file = file;
    m_error.clear();
    m_sync.setDuration(0);
    m_player->setSource(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
}

void MusicPlayer::setInterval(int ms) {
    m_sync.setInterval(ms);
}

void MusicPlayer::frameShown(int frame) {
    m_running = true;
    m_frameTrackMs = MusicSync::trackTimeOfFrame(frame);
    m_sinceFrame.start();
    follow();
}

void MusicPlayer::stop() {
    m_running = false;
    m_startTimer.stop();
    if (m_player) {
        m_player->stop();
    }
}

qint64 MusicPlayer::position() const {
    return m_player ? m_player->position() : 0;
}

bool MusicPlayer::isPlaying() const {
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

PlayerReading MusicPlayer::reading() const {
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    const bool ready = status == QMediaPlayer::LoadedMedia ||
                       status == QMediaPlayer::BufferedMedia ||
                       status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::EndOfMedia;
    return {ready, isPlaying(), m_player->position()};
}

void MusicPlayer::follow() {
    if (!hasMusic() || !m_running) {
        return;
    }
    // Between two frames the frame clock runs on at the show's pace.
    const qint64 trackMs =
        m_frameTrackMs + std::llround(double(m_sinceFrame.elapsed()) * m_sync.rate());
    const MusicStep step = m_sync.step(trackMs, reading());
    if (!qFuzzyCompare(m_player->playbackRate(), step.rate)) {
        m_player->setPlaybackRate(step.rate);
    }
    if (step.seekTo) {
        m_player->setPosition(*step.seekTo);
    }
    if (step.play && !isPlaying()) {
        m_player->play();
    } else if (!step.play && isPlaying()) {
        m_player->pause();
    }
    if (step.startInMs) {
        m_startTimer.start(int(std::min<qint64>(*step.startInMs, 24 * 3600 * 1000)));
    } else {
        m_startTimer.stop();
    }
}
