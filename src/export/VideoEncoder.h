#pragma once

#include "FrameEncoder.h"

#include <QProcess>

#include <optional>

// The music laid under a video: its audio file and the moment of the music, at the track's normal
// speed, that the first exported frame falls on (negative when the music begins later).
struct VideoMusic {
    QString file;
    int startMs = 0;
};

// An MP4 video (H.264, yuv420p) made by the ffmpeg program: the frames go to its standard input
// as raw RGB images, padded with black to an even width and height, which the codec needs. ffmpeg
// writes OUT.mp4.part beside the target, which replaces the target only when ffmpeg has finished
// without an error and the file it left is a whole MP4 (its index written, no box cut short); a
// failed or cancelled export removes it. Music, when given, plays at the
// show's pace (faster or slower with the frame time, as the players play it), is padded with
// silence and cut to the length of the video.
class VideoEncoder : public FrameEncoder {
public:
    // `program` is the ffmpeg to run, as found on the PATH.
    VideoEncoder(const QString& path, const QString& program,
                 std::optional<VideoMusic> music = std::nullopt);
    ~VideoEncoder() override;

    bool open(QSize size, int intervalMs) override;
    bool addFrame(const QImage& frame, const std::vector<QRgb>& exactColors) override;
    bool finish() override;
    void cancel() override;
    QString errorText() const override { return m_error; }

    // The arguments ffmpeg is started with.
    QStringList arguments(QSize padded, int intervalMs) const;
    static QSize paddedSize(QSize size);
    // ffmpeg's audio filters that play the music at the show's pace and delay it to its start.
    static QString musicFilters(int startMs, int intervalMs);

private:
    bool fail(const QString& why);
    QString partPath() const { return m_path + QStringLiteral(".part"); }
    // What ffmpeg said last, for a failure's message.
    QString ffmpegSays();

    QString m_path;
    QString m_program;
    std::optional<VideoMusic> m_music;
    QProcess m_process;
    QSize m_padded;
    QString m_error;
};
