#include "FileIo.h"

#include <QFile>
#include <QSaveFile>

bool saveAtomically(const QString& path, const QByteArray& bytes, QString* reason) {
    QSaveFile file(path);
    // The explicit flush matters: when the disk refuses the last buffered bytes (a full disk, a
    // file size limit), commit() alone can report success and put the cut-off file in place of
    // the old one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<QByteArray> readFileStart(const QString& path, qint64 limit, const QString& kind,
                                        QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("Не удалось открыть файл %1 %2: %3").arg(kind, path, file.errorString());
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
