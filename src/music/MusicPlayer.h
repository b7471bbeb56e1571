#pragma once

#include "MusicSync.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QAudioOutput;
class QMediaPlayer;

// The project's music played along with a show. The show's player tells it each frame it shows;
// the music is started, placed and paced by the rule of MusicSync and never holds the show up:
// every call returns at once, and music that is still loading is placed when it is ready. A file
// the framework cannot play is reported once through failed(), and the show goes on without it.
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
    bool isPlaying() const;
    const QString& errorText() const { return m_error; }

signals:
    void failed(const QString& message);

private:
    void makePlayer();
    void follow();
    PlayerReading reading() const;

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    MusicSync m_sync;
    QString m_file;
    QString m_error;
    bool m_running = false;
    qint64 m_frameTrackMs = 0;
    QElapsedTimer m_sinceFrame;
    QTimer m_startTimer;
};
