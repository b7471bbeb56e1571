#pragma once

#include <QIODevice>

#include <memory>

struct DecodedAudio;

// The decoded samples as the sound card takes them: 16-bit, the file's own rate and channels,
// from a place that can be set, played at a rate (1 the file's own pace) by stepping through the
// samples, the values between two samples drawn on a straight line.
class SampleSource : public QIODevice {
    Q_OBJECT
public:
    SampleSource(std::shared_ptr<const DecodedAudio> audio, QObject* parent = nullptr);

    void place(qint64 ms, double rate);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const DecodedAudio> m_audio;
    double m_frame = 0; // the next frame to hand over
    double m_rate = 1.0;
};
