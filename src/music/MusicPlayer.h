#pragma once

#include "BackgroundWorker.h"
#include "MusicSync.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class SampleSource;
class SoundOutput;
struct DecodedAudio;

// The project's music played along with a show. The show's player tells it each frame it shows;
// the music is started, placed and paced by the rule of MusicSync and never holds the show up:
// every call returns at once, the music is decoded on a worker of its own (no event loop there)
// and placed when it is ready. The samples go to the sound card through an audio sink fed by the
// player itself, so it knows which sample is being heard; the sink (and the sound module behind
// it) is made only when music is first played. A machine without a sound output plays the show
// silently on the player's own clock. A file that cannot be decoded is reported once through
// failed(), and the show goes on without it.
class MusicPlayer : public QObject {
    Q_OBJECT
public:
    explicit MusicPlayer(QObject* parent = nullptr);
    ~MusicPlayer() override;

    // An empty file means no music.
    void setMusic(const QString& file, int offsetMs);
    bool hasMusic() const { return !m_file.isEmpty() && m_error.isEmpty(); }
    void setInterval(int ms);

    // The frame clock: frame `frame` (from 1) of the present pass is being shown now. A new pass
    // starts again at frame 1, and so does the music.
    void frameShown(int frame);
    // The lamps stopped: so does the music.
    void stop();

    qint64 position() const;
    bool isPlaying() const { return m_playing; }
    const QString& errorText() const { return m_error; }

signals:
    void failed(const QString& message);

private:
    void startDecoding();
    void cancelDecoding();
    void decoded(quint64 generation, const std::shared_ptr<const DecodedAudio>& audio,
                 const QString& error);
    PlayerReading reading() const;
    void follow();
    void playFrom(qint64 ms);
    void pause();
    void releaseSink();
    qint64 playedFrames() const;

    MusicSync m_sync;
    QString m_file;
    QString m_error;
    bool m_running = false;
    qint64 m_frameTrackMs = 0;
    QElapsedTimer m_sinceFrame;
    QTimer m_startTimer;

    std::shared_ptr<const DecodedAudio> m_audio;
    quint64 m_generation = 0; // of the music set last; a decoding of an older one is dropped
    bool m_decoding = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;

    // What is playing: with a sink, what the source handed over that the sink has played; without
    // one, music time m_anchorMs on at the rate m_rate for as long as m_silentClock has run.
    bool m_playing = false;
    qint64 m_anchorMs = 0;
    double m_rate = 1.0;
    QElapsedTimer m_silentClock;
    std::unique_ptr<SoundOutput> m_sink;
    SampleSource* m_source = nullptr;
    bool m_noSink = false;
    BackgroundWorker m_worker; // last: joined before the rest goes
};
