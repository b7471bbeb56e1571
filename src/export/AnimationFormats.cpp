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

std::unique_ptr<FrameEncoder> makeAnimationEncoder(const QString& path, QString* error) {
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
    return std::make_unique<VideoEncoder>(path, ffmpeg);
}
