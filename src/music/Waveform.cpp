#include "Waveform.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>

template <typename Sample>
void PeakAccumulator::addSamples(const Sample* data, qsizetype frames, int channels, float scale,
                                 float zero) {
    // The frame of a sample changes every rate / 10 samples; keeping the boundary instead of
    // dividing at every sample keeps a five-minute file well under a second.
    qint64 frame = m_samples * 10 / m_rate;
    qint64 nextBoundary = ((frame + 1) * m_rate + 9) / 10;
    float peak = frame < m_peaks.size() ? m_peaks[frame] : 0.0f;
    for (qsizetype i = 0; i < frames; ++i, ++m_samples) {
        if (m_samples >= nextBoundary) {
            if (frame >= m_peaks.size()) {
                m_peaks.resize(frame + 1);
            }
            m_peaks[frame] = peak;
            ++frame;
            nextBoundary = ((frame + 1) * m_rate + 9) / 10;
            peak = 0.0f;
        }
        for (int c = 0; c < channels; ++c) {
            peak = std::max(peak, std::abs((static_cast<float>(data[c]) - zero) * scale));
        }
        data += channels;
    }
    if (frames > 0) {
        if (frame >= m_peaks.size()) {
            m_peaks.resize(frame + 1);
        }
        m_peaks[frame] = peak;
    }
}

void PeakAccumulator::add(const QAudioBuffer& buffer) {
    const QAudioFormat format = buffer.format();
    if (format.sampleRate() <= 0 || format.channelCount() <= 0) {
        return;
    }
    m_rate = format.sampleRate();
    const int channels = format.channelCount();
    const qsizetype frames = buffer.frameCount();
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
        addSamples(buffer.constData<uint8_t>(), frames, channels, 1.0f / 128, 128.0f);
        break;
    case QAudioFormat::Int16:
        addSamples(buffer.constData<int16_t>(), frames, channels, 1.0f / 32768, 0.0f);
        break;
    case QAudioFormat::Int32:
        addSamples(buffer.constData<int32_t>(), frames, channels, 1.0f / 2147483648.0f, 0.0f);
        break;
    case QAudioFormat::Float:
        addSamples(buffer.constData<float>(), frames, channels, 1.0f, 0.0f);
        break;
    default:
        break;
    }
}

Waveform PeakAccumulator::result() const {
    Waveform waveform;
    waveform.peaks = m_peaks;
    for (float& peak : waveform.peaks) {
        peak = std::min(peak, 1.0f);
    }
    waveform.durationMs = m_rate > 0 ? m_samples * 1000 / m_rate : 0;
    return waveform;
}

namespace {

// One pass of the decoder; `format`, when valid, is what the framework converts the audio to.
std::optional<Waveform> decode(const QString& path, const QAudioFormat& format, QString* failure) {
    QAudioDecoder decoder;
    PeakAccumulator peaks;
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop,
                     [&] { peaks.add(decoder.read()); });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     [&](QAudioDecoder::Error) {
                         *failure = decoder.errorString();
                         loop.quit();
                     });
    if (format.isValid()) {
        decoder.setAudioFormat(format);
    }
    decoder.setSource(QUrl::fromLocalFile(path));
    decoder.start();
    // An error may be reported at once, before the loop would start.
    if (failure->isEmpty() && decoder.error() == QAudioDecoder::NoError) {
        loop.exec();
    }
    if (failure->isEmpty() && decoder.error() != QAudioDecoder::NoError) {
        *failure = decoder.errorString();
    }
    if (!failure->isEmpty()) {
        return std::nullopt;
    }
    const Waveform waveform = peaks.result();
    if (waveform.durationMs == 0) {
        *failure = QStringLiteral("в нём нет звука");
        return std::nullopt;
    }
    return waveform;
}

} // namespace

std::optional<Waveform> computeWaveform(const QString& path, QString* error) {
    QString failure;
    std::optional<Waveform> waveform = decode(path, QAudioFormat(), &failure);
    // The framework hands some kinds of audio (8-bit WAV among them) over only when asked for a
    // format of its own; the converted samples then stand in for the file's.
    if (!waveform && QFileInfo(path).isFile()) {
        QAudioFormat wide;
        wide.setSampleFormat(QAudioFormat::Float);
        wide.setSampleRate(44100);
        wide.setChannelCount(2);
        QString again;
        waveform = decode(path, wide, &again);
    }
    if (!waveform) {
        *error = QStringLiteral("Не удалось прочитать музыку %1: %2").arg(path, failure);
    }
    return waveform;
}

float peakBetween(const Waveform& waveform, double fromMs, double toMs, int offsetMs) {
    const double from = (fromMs - offsetMs) / Waveform::FrameMs;
    const double to = (toMs - offsetMs) / Waveform::FrameMs;
    const qsizetype first = std::max<qsizetype>(0, qsizetype(std::floor(from)));
    const qsizetype last = std::min<qsizetype>(waveform.peaks.size(), qsizetype(std::ceil(to)));
    float peak = 0.0f;
    for (qsizetype k = first; k < last; ++k) {
        peak = std::max(peak, waveform.peaks[k]);
    }
    return peak;
}
