#include "AnimationFormats.h"

#include "GifEncoder.h"
#include "VideoEncoder.h"

#include <QFileInfo>
#include <QStandardPaths>

std::optional<AnimationFormat> animationFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif")) {
        return AnimationFormat::Gif;
    }
    if (suffix == QLatin1String("mp4")) {
        return AnimationFormat::Mp4;
    }
    return std::nullopt;
}

QString findFfmpeg() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString ffmpegMissingText() {
    return QStringLiteral("Для записи видео MP4 нужна программа ffmpeg, а она не найдена. "
                          "Установите пакет ffmpeg (sudo apt-get install ffmpeg) или "
                          "сохраните анимацию в GIF.");
}

std::unique_ptr<FrameEncoder> makeAnimationEncoder(const QString& path, QString* error,
                                                   const std::optional<ProjectMusic>& music,
                                                   int firstFrame) {
    const std::optional<AnimationFormat> format = animationFormatOf(path);
    if (!format) {
        *error = QStringLiteral("Анимацию можно сохранить только в файл GIF или MP4: %1").arg(path);
        return nullptr;
    }
    if (*format == AnimationFormat::Gif) {
        return std::make_unique<GifEncoder>(path);
    }
    const QString ffmpeg = findFfmpeg();
    if (ffmpeg.isEmpty()) {
        *error = ffmpegMissingText();
        return nullptr;
    }
    std::optional<VideoMusic> sound;
    // Music whose file has gone leaves the video silent; the project already said it is missing.
    if (music && QFileInfo::exists(music->file)) {
        // A frame lasts 100 ms at the show's normal speed; the music starts offsetMs after frame 1.
        sound = VideoMusic{music->file, (firstFrame - 1) * 100 - music->offsetMs};
    }
    return std::make_unique<VideoEncoder>(path, ffmpeg, sound);
}
