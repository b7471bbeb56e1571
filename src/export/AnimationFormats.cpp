#include "AnimationFormats.h"

#include "FileIo.h"
#include "GifEncoder.h"
#include "VideoEncoder.h"

#include <QFileInfo>
#include <QProcess>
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

namespace {

constexpr int TryMusicMs = 30000;

// Empty when ffmpeg reads the music; otherwise why not. A file that is no regular file is never
// handed to it: a named pipe would keep it waiting for ever.
QString musicProblem(const QString& ffmpeg, const QString& file) {
    if (QString kind = notRegularFile(file); !kind.isEmpty()) {
        return kind;
    }
    // A tenth of a second of the sound, decoded and thrown away.
    QProcess trial;
    trial.start(ffmpeg,
                {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                 QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-map"),
                 QStringLiteral("0:a:0"), QStringLiteral("-t"), QStringLiteral("0.1"),
                 QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("/dev/null")});
    trial.closeWriteChannel();
    if (!trial.waitForFinished(TryMusicMs)) {
        trial.kill();
        trial.waitForFinished();
        return QStringLiteral("ffmpeg не прочитал её за %1 с").arg(TryMusicMs / 1000);
    }
    if (trial.exitStatus() == QProcess::NormalExit && trial.exitCode() == 0) {
        return {};
    }
    const QString said = QString::fromLocal8Bit(trial.readAllStandardError()).trimmed();
    return said.isEmpty() ? QStringLiteral("ffmpeg завершился с ошибкой")
                          : said.section(u'\n', -1).trimmed();
}

} // namespace

std::unique_ptr<FrameEncoder> makeAnimationEncoder(const QString& path, QString* error,
                                                   const std::optional<ProjectMusic>& music,
                                                   int firstFrame, QString* notice) {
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
    // Music ffmpeg cannot read would fail the whole video: it is left out, with a word.
    if (music && QFileInfo::exists(music->file)) {
        if (const QString problem = musicProblem(ffmpeg, music->file); !problem.isEmpty()) {
            if (notice) {
                *notice = QStringLiteral("Не удалось прочитать музыку %1: %2\n"
                                         "Видео записывается без музыки.")
                              .arg(music->file, problem);
            }
        } else {
            // A frame lasts 100 ms at the show's normal speed; the music starts offsetMs after
            // frame 1.
            sound = VideoMusic{music->file, (firstFrame - 1) * 100 - music->offsetMs};
        }
    }
    return std::make_unique<VideoEncoder>(path, ffmpeg, sound);
}
