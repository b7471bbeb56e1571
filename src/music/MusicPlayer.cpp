#include "MusicPlayer.h"

#include "MessageText.h"
#include "SampleSource.h"
#include "SharedAudio.h"
#include "SoundOutput.h"

#include <QMetaObject>

#include <cmath>

MusicPlayer::MusicPlayer(QObject* parent) : QObject(parent) {
    m_startTimer.setSingleShot(true);
    m_startTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_startTimer, &QTimer::timeout, this, &MusicPlayer::follow);
}

MusicPlayer::~MusicPlayer() {
    cancelDecoding();
    m_worker.join();
    releaseSink();
}

void MusicPlayer::setMusic(const QString& file, int offsetMs) {
    m_sync.setOffset(offsetMs);
    if (file == m_file) {
        return;
    }
    pause();
    cancelDecoding();
    ++m_generation;
    m_file = file;
    m_error.clear();
    m_audio.reset();
    m_anchorMs = 0;
    m_sync.setDuration(0);
    // The sink is made for the samples' format and fed from them: new music gets a new one when it
    // first plays, and a project without music lets the sound system go.
    releaseSink();
}

void MusicPlayer::setInterval(int ms) {
    m_sync.setInterval(ms);
}

void MusicPlayer::frameShown(int frame) {
    m_running = true;
    m_frameTrackMs = MusicSync::trackTimeOfFrame(frame);
    m_sinceFrame.start();
    if (hasMusic() && !m_audio && !m_decoding) {
        startDecoding();
    }
    follow();
}

void MusicPlayer::stop() {
    m_running = false;
    m_startTimer.stop();
    pause();
}

void MusicPlayer::startDecoding() {
    m_decoding = true;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = m_generation;
    m_worker.post([this, generation, file = m_file, cancel = m_cancel] {
        QString error;
        std::shared_ptr<const DecodedAudio> audio = decodeShared(file, cancel.get(), &error);
        if (*cancel) {
            return;
        }
        // Queued to the player: dropped with it if it goes first, and never posted after its
        // destructor has joined the worker.
        QMetaObject::invokeMethod(
            this, [this, generation, audio, error] { decoded(generation, audio, error); },
            Qt::QueuedConnection);
    });
}

void MusicPlayer::cancelDecoding() {
    if (m_cancel) {
        *m_cancel = true;
    }
    m_decoding = false;
}

void MusicPlayer::decoded(quint64 generation, const std::shared_ptr<const DecodedAudio>& audio,
                          const QString& error) {
    if (generation != m_generation) {
        return;
    }
    m_decoding = false;
    if (!audio) {
        m_error = withConsequence(error, QStringLiteral("Показ идёт без музыки."));
        emit failed(m_error);
        return;
    }
    m_audio = audio;
    m_sync.setDuration(audio->frames() * 1000 / audio->sampleRate);
    follow();
}

qint64 MusicPlayer::playedFrames() const {
    return m_sink->processedUSecs() * m_audio->sampleRate / 1000000;
}

qint64 MusicPlayer::position() const {
    if (!m_playing) {
        return m_anchorMs;
    }
    if (m_sink) {
        return m_source->musicMsAt(playedFrames());
    }
    const qint64 at =
        m_anchorMs + std::llround(double(m_silentClock.nsecsElapsed()) * m_rate / 1000000.0);
    return std::min(at, m_audio->frames() * 1000 / m_audio->sampleRate);
}

PlayerReading MusicPlayer::reading() const {
    return {m_audio != nullptr, m_playing, position()};
}

void MusicPlayer::playFrom(qint64 ms) {
    const bool wasPlaying = m_playing;
    m_anchorMs = ms;
    m_rate = m_sync.rate();
    m_playing = true;
    m_silentClock.start();
    if (m_sink && wasPlaying) {
        // The sink plays on: what it holds already is heard first, so the new place is the one
        // the music will have reached by the time the sink gets to it.
        const qint64 held = std::max<qint64>(m_source->handedOver() - playedFrames(), 0);
        m_source->place(ms + std::llround(double(held) * 1000.0 * m_rate / m_audio->sampleRate),
                        m_rate);
        return;
    }
    if (!m_noSink && !m_sink) {
        // The sound system is woken only now, when music is first played.
        m_sink = openSoundOutput(m_audio->sampleRate, m_audio->channels);
        if (m_sink) {
            m_source = new SampleSource(m_audio, this);
        } else {
            m_noSink = true;
        }
    }
    if (m_sink) {
        m_source->restart(ms, m_rate);
        if (!m_sink->start(m_source)) {
            // No sound output after all: the show goes on silently on the player's own clock.
            releaseSink();
            m_noSink = true;
        }
    }
}

void MusicPlayer::pause() {
    if (!m_playing) {
        return;
    }
    m_anchorMs = position();
    m_playing = false;
    if (m_sink) {
        m_sink->stop();
    }
}

void MusicPlayer::releaseSink() {
    m_sink.reset();
    delete m_source;
    m_source = nullptr;
    m_noSink = false;
}

void MusicPlayer::follow() {
    if (!hasMusic() || !m_running) {
        return;
    }
    // Between two frames the frame clock runs on at the show's pace.
    const qint64 trackMs =
        m_frameTrackMs + std::llround(double(m_sinceFrame.elapsed()) * m_sync.rate());
    const MusicStep step = m_sync.step(trackMs, reading());
    if (step.play && m_playing && !qFuzzyCompare(m_rate, step.rate)) {
        playFrom(step.seekTo.value_or(position()));
    } else if (step.seekTo) {
        if (step.play) {
            playFrom(*step.seekTo);
        } else {
            pause();
            m_anchorMs = *step.seekTo;
        }
    } else if (step.play && !m_playing) {
        playFrom(m_anchorMs);
    } else if (!step.play && m_playing) {
        pause();
    }
    if (step.startInMs) {
        m_startTimer.start(int(std::min<qint64>(*step.startInMs, 24 * 3600 * 1000)));
    } else {
        m_startTimer.stop();
    }
}
