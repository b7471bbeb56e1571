#include "SampleSource.h"

#include "AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SampleSource::SampleSource(std::shared_ptr<const DecodedAudio> audio, QObject* parent)
    : QIODevice(parent), m_audio(std::move(audio)) {
    open(QIODevice::ReadOnly);
}

void SampleSource::place(qint64 ms, double rate) {
    m_frame = double(ms) * m_audio->sampleRate / 1000.0;
    m_rate = rate > 0 ? rate : 1.0;
}

qint64 SampleSource::bytesAvailable() const {
    const double left = std::max(0.0, double(m_audio->frames()) - m_frame) / m_rate;
    return qint64(left) * m_audio->channels * qint64(sizeof(int16_t)) + QIODevice::bytesAvailable();
}

qint64 SampleSource::readData(char* data, qint64 maxSize) {
    const int channels = m_audio->channels;
    const qint64 frames = m_audio->frames();
    const qint64 wanted = maxSize / (channels * qint64(sizeof(int16_t)));
    const float* samples = m_audio->samples.data();
    auto* out = reinterpret_cast<int16_t*>(data);
    qint64 given = 0;
    for (; given < wanted; ++given, m_frame += m_rate) {
        const auto first = qint64(m_frame);
        if (first >= frames) {
            break;
        }
        const qint64 second = std::min(first + 1, frames - 1);
        const float along = float(m_frame - double(first));
        for (int c = 0; c < channels; ++c) {
            const float a = samples[first * channels + c];
            const float b = samples[second * channels + c];
            const float v = std::clamp(a + (b - a) * along, -1.0f, 1.0f);
            *out++ = int16_t(std::lround(v * 32767.0f));
        }
    }
    return given * channels * qint64(sizeof(int16_t));
}
