/*
 * Keeps each music file's beat list as a compact JSON array in the cache folder. Reading and
 * storing both derive the entry's path from the music file as it is at that moment, so a changed
 * file simply misses its old entry.
 */
#include "BeatCache.h"

#include "FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {

// The name holds only size and modification time, as in 5000000-1700000000000.json, so a renamed
// file with both unchanged still finds its entry. An empty result means there is no such file.
QString entryPath(const QString& musicPath) {
    const QFileInfo file(musicPath);
    if (!file.isFile()) {
        return {};
    }
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/beats");
    return QStringLiteral("%1/%2-%3.json")
        .arg(folder)
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch());
}

} // namespace

std::optional<std::vector<int>> cachedBeats(const QString& musicPath) {
    const QString path = entryPath(musicPath);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray()) {
        return std::nullopt;
    }
    std::vector<int> beats;
    for (const QJsonValue& beat : document.array()) {
        // An entry that is not a sorted list of whole ms is no entry: the file is analysed again.
        if (!beat.isDouble() || beat.toDouble() < 0 || beat.toDouble() != beat.toInt() ||
            (!beats.empty() && beat.toInt() < beats.back())) {
            return std::nullopt;
        }
        beats.push_back(beat.toInt());
    }
    // An empty array is a valid entry and gives an empty list, distinct from nullopt.
    return beats;
}

bool storeBeats(const QString& musicPath, const std::vector<int>& beats, QString* error) {
    const QString path = entryPath(musicPath);
    if (path.isEmpty()) {
        *error = QStringLiteral("Не найден файл музыки %1.").arg(musicPath);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Не удалось создать папку %1.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QJsonArray list;
    for (const int beat : beats) {
        list.append(beat);
    }
    return saveAtomically(path, QJsonDocument(list).toJson(QJsonDocument::Compact), error);
}
