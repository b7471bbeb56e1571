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
