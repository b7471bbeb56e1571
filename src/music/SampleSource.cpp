/*
 * Feeds decoded samples to a sink as 16-bit frames, resampled to the playing rate, and tells which
 * music time a played frame belongs to. Each placing opens a stretch that ties the count of frames
 * handed over to a music frame and a rate. Reading advances both positions, and musicMsAt searches
 * the stretches for the one being heard.
 */
#include "SampleSource.h"

#include "AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SampleSource::SampleSource(std::shared_ptr<const DecodedAudio> audio, QObject* parent)
    : QIODevice(parent), m_audio(std::move(audio)) {
    // Unbuffered: a frame counts as handed over only once the sink has taken it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SampleSource::place(qint64 ms, double rate) {
    m_frame = double(ms) * m_audio->sampleRate / 1000.0;
    m_rate = rate > 0 ? rate : 1.0;
    // Placing again before any read replaces the last stretch, which covers no frames.
    if (!m_stretches.empty() && m_stretches.back().from == m_handed) {
        m_stretches.pop_back();
    }
    m_stretches.push_back({m_handed, m_frame, m_rate});
    // Only the stretches the sink has not finished playing count; it holds well under this many.
    while (m_stretches.size() > 64) {
        m_stretches.pop_front();
    }
}

void SampleSource::restart(qint64 ms, double rate) {
    // Reset before place(), which records this count as the start of the stretch.
    m_handed = 0;
    m_stretches.clear();
    place(ms, rate);
}

qint64 SampleSource::musicMsAt(qint64 played) const {
    auto it = m_stretches.rbegin();
    // Searched from the newest back, as the sink lags behind: with stretches from 0 and 4800,
    // played frame 3000 still belongs to the first.
    while (it != m_stretches.rend() && it->from > played) {
        ++it;
    }
    if (it == m_stretches.rend()) {
        return m_stretches.empty() ? 0 : musicMsOf(m_stretches.front().frame);
    }
    const Stretch& s = *it;
    const double frame = std::min(s.frame + double(std::max<qint64>(played - s.from, 0)) * s.rate,
                                  double(m_audio->frames()));
    return musicMsOf(frame);
}

qint64 SampleSource::musicMsOf(double frame) const {
    return std::llround(frame * 1000.0 / m_audio->sampleRate);
}

qint64 SampleSource::bytesAvailable() const {
    // At rate 2 each frame given uses up two music frames, so half as many are left to hand over.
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
        // The last frame has no neighbour and is blended with itself.
        const qint64 second = std::min(first + 1, frames - 1);
        const float along = float(m_frame - double(first));
        for (int c = 0; c < channels; ++c) {
            const float a = samples[first * channels + c];
            const float b = samples[second * channels + c];
            const float v = std::clamp(a + (b - a) * along, -1.0f, 1.0f);
            *out++ = int16_t(std::lround(v * 32767.0f));
        }
    }
    // Counts whole frames, as the stretches do; past the end of the music nothing is added and 0
    // is returned.
    m_handed += given;
    return given * channels * qint64(sizeof(int16_t));
}
