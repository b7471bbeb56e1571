#include "BeatCache.h"

#include "FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

QString entryPath(const QString& musicPath) {
    const QFileInfo file(musicPath);
    if (!file.isFile()) {
        return {};
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                           QStringLiteral("/beats-2");
    return QStringLiteral("%1/%2-%3.json")
        .arg(folder)
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch());
}

// Whole ms, sorted; nothing when the list is not that.
std::optional<std::vector<int>> timesOf(const QJsonValue& value) {
    std::vector<int> times;
    if (!value.isArray()) {
        return std::nullopt;
    }
    for (const QJsonValue& time : value.toArray()) {
        if (!time.isDouble() || time.toDouble() < 0 || time.toDouble() != time.toInt() ||
            (!times.empty() && time.toInt() < times.back())) {
            return std::nullopt;
        }
        times.push_back(time.toInt());
    }
    return times;
}

QJsonArray listOf(const std::vector<int>& times) {
    QJsonArray list;
    for (const int time : times) {
        list.append(time);
    }
    return list;
}

} // namespace

std::optional<FoundBeats> cachedBeats(const QString& musicPath) {
    const QString path = entryPath(musicPath);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // An entry that is not {"beats": [...], "bars": [...]} of sorted whole ms is no entry: the
    // file is analysed again.
    const QJsonObject entry = QJsonDocument::fromJson(file.readAll()).object();
    std::optional<std::vector<int>> beats = timesOf(entry.value(QStringLiteral("beats")));
    std::optional<std::vector<int>> bars = timesOf(entry.value(QStringLiteral("bars")));
    if (!beats || !bars) {
        return std::nullopt;
    }
    return FoundBeats{std::move(*beats), std::move(*bars)};
}

bool storeBeats(const QString& musicPath, const FoundBeats& found, QString* error) {
    const QString path = entryPath(musicPath);
    if (path.isEmpty()) {
        *error = QStringLiteral("Не найден файл музыки %1.").arg(musicPath);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Не удалось создать папку %1.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    const QJsonObject entry{{QStringLiteral("beats"), listOf(found.beats)},
                            {QStringLiteral("bars"), listOf(found.bars)}};
    return saveAtomically(path, QJsonDocument(entry).toJson(QJsonDocument::Compact), error);
}
