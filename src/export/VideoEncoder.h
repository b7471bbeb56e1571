#pragma once

#include "FrameEncoder.h"

#include <QProcess>

// An MP4 video (H.264, yuv420p) made by the ffmpeg program: the frames go to its standard input
// as raw RGB images, padded with black to an even width and height, which the codec needs. ffmpeg
// writes OUT.mp4.part beside the target, which replaces the target only when ffmpeg has finished
// without an error; a failed or cancelled export removes it.
class VideoEncoder : public FrameEncoder {
public:
    // `program` is the ffmpeg to run, as found on the PATH.
    VideoEncoder(const QString& path, const QString& program);
    ~VideoEncoder() override;

    bool open(QSize size, int intervalMs) override;
    bool addFrame(const QImage& frame, const std::vector<QRgb>& exactColors) override;
    bool finish() override;
    void cancel() override;
    QString errorText() const override { return m_error; }

    // The arguments ffmpeg is started with.
    QStringList arguments(QSize padded, int intervalMs) const;
    static QSize paddedSize(QSize size);

private:
    bool fail(const QString& why);
    QString partPath() const { return m_path + QStringLiteral(".part"); }
    // What ffmpeg said last, for a failure's message.
    QString ffmpegSays();

    QString m_path;
    QString m_program;
    QProcess m_process;
    QSize m_padded;
    QString m_error;
};
