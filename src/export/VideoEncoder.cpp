#include "VideoEncoder.h"

#include "FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// ffmpeg reads the frames as fast as it encodes them; a frame that has not gone in this long
// means it has hung.
constexpr int WriteTimeoutMs = 60000;
constexpr int FinishTimeoutMs = 600000;

// The write that ffmpeg's words say the system refused, or 0.
int refusedWrite(const QString& said) {
    for (const int error : {ENOSPC, EFBIG, EDQUOT, EACCES, EPERM, EROFS}) {
        if (said.contains(QString::fromLocal8Bit(std::strerror(error)))) {
            return error;
        }
    }
    return 0;
}

// ffmpeg words a refused write with the system's own (English) text: the program's words for it
// go first.
QString withWriteReason(const QString& said) {
    const int error = refusedWrite(said);
    return error != 0 ? writeFailureText(error) + QStringLiteral(" (") + said + u')' : said;
}

// Whether an MP4 file is whole: its top-level boxes follow one another up to the file's very
// end, the first is the file type, and one of them is the index (moov), which ffmpeg writes last
// of all. A disk that fills up while ffmpeg finishes leaves the index out or a box cut short,
// and ffmpeg may still end with 0.
bool wholeMp4(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 end = file.size();
    qint64 at = 0;
    bool indexed = false;
    while (at < end) {
        if (!file.seek(at)) {
            return false;
        }
        const QByteArray head = file.read(16);
        if (head.size() < 8) {
            return false;
        }
        quint64 size = qFromBigEndian<quint32>(head.constData());
        qint64 headSize = 8;
        if (size == 1) {
            if (head.size() < 16) {
                return false;
            }
            size = qFromBigEndian<quint64>(head.constData() + 8);
            headSize = 16;
        } else if (size == 0) {
            size = quint64(end - at); // the last box runs to the end of the file
        }
        const QByteArrayView type = QByteArrayView(head).sliced(4, 4);
        if (size < quint64(headSize) || size > quint64(end - at) || (at == 0 && type != "ftyp")) {
            return false;
        }
        indexed = indexed || type == "moov";
        at += qint64(size);
    }
    return indexed;
}

// Makes the file's bytes reach the disk before it takes the old file's name: a write the
// system refuses only now is still noticed while the old video is there.
int syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}
} // namespace

VideoEncoder::VideoEncoder(const QString& path, const QString& program,
                           std::optional<VideoMusic> music)
    : m_path(path), m_program(program), m_music(std::move(music)) {}

VideoEncoder::~VideoEncoder() {
    cancel();
}

QSize VideoEncoder::paddedSize(QSize size) {
    return QSize(size.width() + size.width() % 2, size.height() + size.height() % 2);
}

QString VideoEncoder::musicFilters(int startMs, int intervalMs) {
    // At 100 ms a frame the music plays as recorded; a shorter frame time plays it faster. One
    // atempo filter takes factors from 0.5 to 2, so larger changes are a chain of them.
    double tempo = 100.0 / intervalMs;
    QStringList filters;
    while (tempo > 2.0) {
        filters << QStringLiteral("atempo=2");
        tempo /= 2.0;
    }
    while (tempo < 0.5) {
        filters << QStringLiteral("atempo=0.5");
        tempo /= 0.5;
    }
    if (tempo != 1.0) {
        filters << QStringLiteral("atempo=") + QString::number(tempo, 'g', 6);
    }
    if (startMs < 0) {
        // The music begins after the first frame: silence until then, in the video's own time.
        const qint64 delay = qint64(-startMs) * intervalMs / 100;
        filters << QStringLiteral("adelay=%1:all=1").arg(delay);
    }
    // Music shorter than the show is padded with silence; -shortest then ends the file with the
    // last frame rather than with the music.
    filters << QStringLiteral("apad");
    return filters.join(u',');
}

QStringList VideoEncoder::arguments(QSize padded, int intervalMs) const {
    QStringList args = {QStringLiteral("-hide_banner"),
                        QStringLiteral("-loglevel"),
                        QStringLiteral("error"),
                        QStringLiteral("-y"),
                        QStringLiteral("-f"),
                        QStringLiteral("rawvideo"),
                        QStringLiteral("-pix_fmt"),
                        QStringLiteral("rgb24"),
                        QStringLiteral("-video_size"),
                        QStringLiteral("%1x%2").arg(padded.width()).arg(padded.height()),
                        QStringLiteral("-framerate"),
                        QStringLiteral("1000/%1").arg(intervalMs),
                        QStringLiteral("-i"),
                        QStringLiteral("pipe:0")};
    if (m_music) {
        if (m_music->startMs > 0) {
            args << QStringLiteral("-ss") << QString::number(m_music->startMs / 1000.0, 'f', 3);
        }
        args << QStringLiteral("-i") << m_music->file << QStringLiteral("-map")
             << QStringLiteral("0:v:0") << QStringLiteral("-map") << QStringLiteral("1:a:0")
             << QStringLiteral("-af") << musicFilters(m_music->startMs, intervalMs)
             << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-shortest");
    } else {
        args << QStringLiteral("-an");
    }
    args << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
         << QStringLiteral("yuv420p") << QStringLiteral("-f") << QStringLiteral("mp4")
         << partPath();
    return args;
}

bool VideoEncoder::fail(const QString& why) {
    m_error = QStringLiteral("Не удалось записать видео %1: %2").arg(m_path, why);
    cancel();
    return false;
}

QString VideoEncoder::ffmpegSays() {
    // ffmpeg writes its reason as it ends: give it a moment to end.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel();
        m_process.waitForFinished(3000);
    }
    const QString said = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
    return said.isEmpty() ? QStringLiteral("ffmpeg завершился с ошибкой") : withWriteReason(said);
}

bool VideoEncoder::open(QSize size, int intervalMs) {
    m_padded = paddedSize(size);
    m_error.clear();
    if (QString kind = notRegularFile(m_path); !kind.isEmpty()) {
        return fail(kind);
    }
    if (!QFileInfo(QFileInfo(m_path).absolutePath()).isDir()) {
        return fail(writeFailureText(ENOENT));
    }
    // What an export that was killed left behind is no video anyone wants.
    QFile::remove(partPath());
    // A program killed outright cannot end its ffmpeg: the system ends it instead. The parent is
    // looked at once more after asking, in case it went before the request was in place.
    const pid_t parent = ::getpid();
    m_process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(1);
        }
    });
    // Started with an argument list, never through a shell: the path is the user's text.
    m_process.start(m_program, arguments(m_padded, intervalMs));
    if (!m_process.waitForStarted()) {
        // The process's own description is English; whether it started late or not at all is
        // all it adds.
        return fail(
            QStringLiteral("не удалось запустить %1: %2")
                .arg(m_program, m_process.error() == QProcess::Timedout
                                    ? QStringLiteral("программа не ответила вовремя")
                                    : QStringLiteral("программы нет или она не запускается")));
    }
    return true;
}

bool VideoEncoder::addFrame(const QImage& frame, const std::vector<QRgb>&) {
    if (m_process.state() != QProcess::Running) {
        return fail(ffmpegSays());
    }
    QImage padded(m_padded, QImage::Format_RGB888);
    padded.fill(Qt::black);
    {
        QPainter painter(&padded);
        painter.drawImage(0, 0, frame);
    }
    const qsizetype rowBytes = qsizetype(m_padded.width()) * 3;
    for (int y = 0; y < m_padded.height(); ++y) {
        m_process.write(reinterpret_cast<const char*>(padded.constScanLine(y)), rowBytes);
    }
    // Each frame goes in before the next is made, so a long show never piles up in memory.
    while (m_process.bytesToWrite() > 0) {
        if (!m_process.waitForBytesWritten(WriteTimeoutMs)) {
            return fail(ffmpegSays());
        }
    }
    return true;
}

bool VideoEncoder::finish() {
    if (m_process.state() != QProcess::Running) {
        return fail(ffmpegSays());
    }
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(FinishTimeoutMs) ||
        m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        return fail(ffmpegSays());
    }
    // ffmpeg ends with 0 even when the disk filled up as it wrote its index: its own error
    // lines and the file it left are what tell a whole video from a broken one.
    const QString said = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
    if (refusedWrite(said) != 0) {
        return fail(withWriteReason(said));
    }
    const bool whole = wholeMp4(partPath());
    if (!whole || said.contains(QLatin1String("Error writing trailer")) ||
        said.contains(QLatin1String("Error closing file"))) {
        return fail(QStringLiteral("ffmpeg не дописал файл") +
                    (whole ? QString() : QStringLiteral(": в нём нет индекса видео")) +
                    (said.isEmpty() ? QString() : QStringLiteral(" (") + said + u')'));
    }
    if (const int error = syncToDisk(partPath()); error != 0) {
        return fail(writeFailureText(error));
    }
    // rename() replaces the old file in one step: the target is the old video or the new one,
    // never neither.
    if (std::rename(QFile::encodeName(partPath()).constData(),
                    QFile::encodeName(m_path).constData()) != 0) {
        return fail(writeFailureText(errno));
    }
    return true;
}

void VideoEncoder::cancel() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    QFile::remove(partPath());
}
