#include "FileIo.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString notRegularFile(const QString& path) {
    struct stat info {};
    // stat() follows a link, so a link to a regular file is that file.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};
    }
    return QStringLiteral("не обычный файл");
}

QString writeFailureText(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("нет прав на запись");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("папки нет");
    case 0:
        return QStringLiteral("система не дала записать файл");
    default:
        return QStringLiteral("система не дала записать файл (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

bool saveAtomically(const QString& path, const QByteArray& bytes, QString* reason) {
    if (QString kind = notRegularFile(path); !kind.isEmpty()) {
        *reason = std::move(kind);
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, every write reaches the system at once, so a full disk or a file size limit is
    // noticed (and its error number is still fresh) before commit() can put a cut-off file in
    // place of the old one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        *reason = writeFailureText(errno);
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<QByteArray> readFileStart(const QString& path, qint64 limit, const QString& kind,
                                        QString* error) {
    const QString notRegular = notRegularFile(path);
    QFile file(path);
    if (!notRegular.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось открыть файл %1 %2: %3")
                     .arg(kind, path, notRegular.isEmpty() ? file.errorString() : notRegular);
        return std::nullopt;
    }
    QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Не удалось прочитать файл %1 %2: %3")
                     .arg(kind, path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}
