// The program's sound module: the music player's output through Qt Multimedia. It is loaded when
// music is first played, so nothing else here is reached from the program directly.
#include "SoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace {
class QtSoundOutput final : public SoundOutput {
public:
    QtSoundOutput(const QAudioDevice& device, const QAudioFormat& format)
        : m_sink(device, format) {}

    bool start(QIODevice* source) override {
        m_sink.start(source);
        return m_sink.error() != QAudio::OpenError && m_sink.error() != QAudio::FatalError &&
               m_sink.state() != QAudio::StoppedState;
    }
    void stop() override { m_sink.stop(); }
    qint64 processedUSecs() const override { return m_sink.processedUSecs(); }

private:
    QAudioSink m_sink;
};
} // namespace

extern "C" Q_DECL_EXPORT SoundOutput* lumivorOpenSoundOutput(int sampleRate, int channels) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) {
        return nullptr;
    }
    return new QtSoundOutput(device, format);
}

extern "C" Q_DECL_EXPORT bool lumivorAnySoundOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}
