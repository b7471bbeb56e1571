#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Empty for a regular file and for a name that names nothing yet; otherwise the reason the
// program will neither read nor replace what is there ("не обычный файл"): opening a named pipe
// for reading waits for a writer for ever, and replacing a device node puts a plain file in its
// place. It only looks at the name, it never opens it.
QString notRegularFile(const QString& path);

// Why the system refused to write a file, in the program's words, from its error number
// (`errno` as the refused call left it): a full disk, no permission, no such folder, or the
// system's own text after a sentence of ours.
QString writeFailureText(int error);

// Writes a whole file so that it is either all there or not changed at all: the bytes go to a
// temporary file that replaces the old one only once every byte has reached the disk. Anything
// but a regular file or a new name is refused before a byte is written. On failure `reason`
// says why and the file that was there is untouched.
bool saveAtomically(const QString& path, const QByteArray& bytes, QString* reason);

// One file of a set saved as one: its new bytes, or none to take the file away.
struct FileChange {
    QString path;
    std::optional<QByteArray> bytes;
};
// Saves a set of files as one unit: every new file is written whole to a temporary file beside
// its place before any of them is put in place, so a full disk or a refused write leaves every
// old file as it was; should putting one in place fail, those put in place before it get their
// old bytes back. The files to take away go last. On failure `failed` names the file and
// `reason` says why.
bool saveTogether(const std::vector<FileChange>& changes, QString* failed, QString* reason);

// Reads at most `limit` bytes from the start of a file. On failure `error` says in the program's
// words which file of which kind could not be opened or read; `kind` is the noun as it follows
// "файл", such as "эффекта".
std::optional<QByteArray> readFileStart(const QString& path, qint64 limit, const QString& kind,
                                        QString* error);

// A file of another kind than `kind` (the noun after "файл") named as such: «x.eff — это файл
// эффекта, а нужен файл проекта». Without `bytes` it goes by the name's ending; with them, for
// a file its reader refused, by what the bytes look like, where the ending misleads. Empty when
// the file may well be of the kind asked for (and for the kinds nobody names by hand).
QString wrongKindText(const QString& path, const QByteArray* bytes, const QString& kind);

// Reads the start of a file and decodes it; a decoding error is prefixed with the file's path,
// so every message says which file is damaged, unless the file is of another kind altogether.
template <typename Decode>
auto readFileAs(const QString& path, qint64 limit, const QString& kind, Decode decode,
                QString* error) -> decltype(decode(QByteArray(), error)) {
    if (QString wrong = wrongKindText(path, nullptr, kind); !wrong.isEmpty()) {
        *error = std::move(wrong);
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readFileStart(path, limit, kind, error);
    if (!bytes) {
        return std::nullopt;
    }
    auto value = decode(*bytes, error);
    if (!value) {
        const QString wrong = wrongKindText(path, &*bytes, kind);
        *error = wrong.isEmpty() ? path + QStringLiteral(":\n") + *error : wrong;
    }
    return value;
}
