#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes a whole file so that it is either all there or not changed at all: the bytes go to a
// temporary file that replaces the old one only once every byte has reached the disk. On failure
// `reason` holds the system's explanation and the file that was there is untouched.
bool saveAtomically(const QString& path, const QByteArray& bytes, QString* reason);

// Reads at most `limit` bytes from the start of a file. On failure `error` says in the program's
// words which file of which kind could not be opened or read; `kind` is the noun as it follows
// "файл", such as "эффекта".
std::optional<QByteArray> readFileStart(const QString& path, qint64 limit, const QString& kind,
                                        QString* error);

// Reads the start of a file and decodes it; a decoding error is prefixed with the file's path,
// so every message says which file is damaged.
template <typename Decode>
auto readFileAs(const QString& path, qint64 limit, const QString& kind, Decode decode,
                QString* error) -> decltype(decode(QByteArray(), error)) {
    const std::optional<QByteArray> bytes = readFileStart(path, limit, kind, error);
    if (!bytes) {
        return std::nullopt;
    }
    auto value = decode(*bytes, error);
    if (!value) {
        *error = path + QStringLiteral(":\n") + *error;
    }
    return value;
}
