#include "FileIo.h"

#include "SystemText.h"

#include <algorithm>

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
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
        return QStringLiteral("система не дала записать файл (%1)").arg(systemErrorText(error));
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

bool saveTogether(const std::vector<FileChange>& changes, QString* failed, QString* reason) {
    struct Pending {
        std::unique_ptr<QSaveFile> file;
        std::optional<QByteArray> old;
    };
    std::vector<Pending> pending;
    const auto fail = [failed, reason](const QString& path, const QString& why) {
        *failed = path;
        *reason = why;
        return false;
    };
    // A save file that is not committed takes its temporary file with it when it goes.
    for (const FileChange& change : changes) {
        if (QString kind = notRegularFile(change.path); !kind.isEmpty()) {
            return fail(change.path, kind);
        }
        if (!change.bytes) {
            continue;
        }
        Pending next{std::make_unique<QSaveFile>(change.path), std::nullopt};
        if (QFile existing(change.path); existing.exists()) {
            errno = 0;
            if (!existing.open(QIODevice::ReadOnly)) {
                return fail(change.path, systemErrorText(errno));
            }
            next.old = existing.readAll();
        }
        errno = 0;
        if (!next.file->open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            next.file->write(*change.bytes) != change.bytes->size()) {
            return fail(change.path, writeFailureText(errno));
        }
        pending.push_back(std::move(next));
    }
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        errno = 0;
        if (!it->file->commit()) {
            const QString why = writeFailureText(errno);
            for (auto back = pending.begin(); back != it; ++back) {
                QString ignored;
                if (back->old) {
                    saveAtomically(back->file->fileName(), *back->old, &ignored);
                } else {
                    QFile::remove(back->file->fileName());
                }
            }
            return fail(it->file->fileName(), why);
        }
    }
    for (const FileChange& change : changes) {
        QFile gone(change.path);
        errno = 0;
        if (!change.bytes && gone.exists() && !gone.remove()) {
            return fail(change.path, systemErrorText(errno));
        }
    }
    return true;
}

std::optional<QByteArray> readFileStart(const QString& path, qint64 limit, const QString& kind,
                                        QString* error) {
    const QString notRegular = notRegularFile(path);
    QFile file(path);
    errno = 0;
    if (!notRegular.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось открыть файл %1 %2: %3")
                     .arg(kind, path, notRegular.isEmpty() ? systemErrorText(errno) : notRegular);
        return std::nullopt;
    }
    // The buffer follows the file's size rather than the limit: read(limit) would take the whole
    // limit from the allocator for a file of a few bytes. A file that grows meanwhile is read on.
    QByteArray bytes;
    errno = 0;
    for (;;) {
        const qint64 left = limit - bytes.size();
        const qint64 expected = std::max<qint64>(file.size() - bytes.size() + 1, 4096);
        const QByteArray part = left > 0 ? file.read(std::min(left, expected)) : QByteArray();
        if (part.isEmpty()) {
            break;
        }
        bytes += part;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Не удалось прочитать файл %1 %2: %3")
                     .arg(kind, path, systemErrorText(errno));
        return std::nullopt;
    }
    return bytes;
}
