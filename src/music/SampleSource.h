#pragma once

#include <QIODevice>

#include <deque>
#include <memory>

struct DecodedAudio;

// The decoded samples as the sound card takes them: 16-bit, the file's own rate and channels,
// from a place that can be set, played at a rate (1 the file's own pace) by stepping through the
// samples, the values between two samples drawn on a straight line. It remembers where in the
// music every frame it handed over came from, so that the count of frames the card has played
// tells which moment of the music is being heard.
class SampleSource : public QIODevice {
    Q_OBJECT
public:
    explicit SampleSource(std::shared_ptr<const DecodedAudio> audio, QObject* parent = nullptr);

    // From the next frame handed over on, the music is played from `ms` at `rate`.
    void place(qint64 ms, double rate);
    // Forgets what was handed over: the sink starts counting anew.
    void restart(qint64 ms, double rate);
    // Frames handed over since the last restart.
    qint64 handedOver() const { return m_handed; }
    // The music's time, in ms, of the frame handed over `played` frames after the last restart.
    qint64 musicMsAt(qint64 played) const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // From output frame `from` on, the music from frame `frame` at `rate`.
    struct Stretch {
        qint64 from;
        double frame;
        double rate;
    };

    qint64 musicMsOf(double frame) const;

    std::shared_ptr<const DecodedAudio> m_audio;
    double m_frame = 0; // the next frame to hand over
    double m_rate = 1.0;
    qint64 m_handed = 0;
    std::deque<Stretch> m_stretches;
};
