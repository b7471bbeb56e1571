#include "ProjectSidecar.h"

#include "FileIo.h"
#include "MainModule.h"
#include "MessageText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

const QString MusicKey = QStringLiteral("music");
const QString FileKey = QStringLiteral("file");
const QString OffsetKey = QStringLiteral("offsetMs");
const QString BeatsKey = QStringLiteral("beats");

// A sidecar holds a few short entries; anything far larger is not one.
constexpr qint64 SidecarLimit = 1024 * 1024;

QString storedPath(const QString& file, const QString& projectFolder) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const QString relative = QDir(projectFolder).relativeFilePath(absolute);
    const bool inside = !relative.startsWith(QStringLiteral("../")) && relative != u".." &&
                        !QDir::isAbsolutePath(relative);
    return inside ? relative : absolute;
}

QString resolvedPath(const QString& stored, const QString& projectFolder) {
    // Only a path from the root is absolute here: Qt would take one that begins with ':' for
    // one of its own resources, which no music of a user's show is.
    if (stored.startsWith(u'/')) {
        return QDir::cleanPath(stored);
    }
    return QDir::cleanPath(projectFolder + u'/' + stored);
}

QString damaged(const QString& what) {
    return QStringLiteral("Файл дополнений проекта повреждён: %1.").arg(what);
}

constexpr double DayMs = 86400000.0;

// JSON numbers are doubles; a time has to be a whole number of milliseconds that fits.
bool wholeMs(double value, double lowest) {
    return value >= lowest && value <= DayMs &&
           value == static_cast<double>(static_cast<int>(value));
}

std::optional<std::vector<int>> beatsOf(const QJsonValue& value) {
    std::vector<int> beats;
    if (value.isUndefined()) {
        return beats;
    }
    if (!value.isArray()) {
        return std::nullopt;
    }
    const QJsonArray list = value.toArray();
    beats.reserve(size_t(list.size()));
    for (const QJsonValue& beat : list) {
        const double ms = beat.toDouble(qQNaN());
        if (!wholeMs(ms, 0) || (!beats.empty() && ms < beats.back())) {
            return std::nullopt;
        }
        beats.push_back(static_cast<int>(ms));
    }
    return beats;
}

} // namespace

QString sidecarPathFor(const QString& projectPath) {
    const QFileInfo project(projectPath);
    return project.dir().filePath(project.completeBaseName() + QStringLiteral(".lumivor"));
}

namespace {

// The music: {"file": path, "offsetMs": whole milliseconds, "beats": [rising whole
// milliseconds]}, the offset 0 when left out; marks left out are for the analysis to find, an
// empty list is none.
bool readMusic(const QJsonValue& music, const QString& projectFolder, ProjectSidecar& into,
               QString* error) {
    const QJsonObject entry = music.toObject();
    const QJsonValue file = entry.value(FileKey);
    const QJsonValue offset = entry.value(OffsetKey);
    if (!music.isObject() || !file.isString() || file.toString().isEmpty()) {
        *error = damaged(QStringLiteral("у музыки нет имени файла"));
        return false;
    }
    const double offsetValue = offset.isUndefined() ? 0.0 : offset.toDouble(qQNaN());
    if (!wholeMs(offsetValue, -DayMs)) {
        *error = damaged(QStringLiteral("сдвиг музыки не целое число миллисекунд"));
        return false;
    }
    std::optional<std::vector<int>> beats = beatsOf(entry.value(BeatsKey));
    if (!beats) {
        *error = damaged(QStringLiteral("удары музыки не возрастающий список целых миллисекунд"));
        return false;
    }
    const bool cleared = beats->empty() && entry.contains(BeatsKey);
    into.music = ProjectMusic{resolvedPath(file.toString(), projectFolder),
                              static_cast<int>(offsetValue), std::move(*beats), cleared};
    return true;
}

QJsonValue writeMusic(const ProjectSidecar& from, const QString& projectFolder) {
    if (!from.music) {
        return QJsonValue::Undefined;
    }
    QJsonObject music{{FileKey, storedPath(from.music->file, projectFolder)},
                      {OffsetKey, from.music->offsetMs}};
    if (!from.music->awaitsBeats()) {
        QJsonArray beats;
        for (const int beat : from.music->beats) {
            beats.append(beat);
        }
        music.insert(BeatsKey, beats);
    }
    return music;
}

// An entry of the sidecar this version knows: how it is read into the sidecar, and written from
// it (undefined when there is nothing to write). An entry that is null counts as left out.
struct SidecarKey {
    const QString& name;
    bool (*read)(const QJsonValue& value, const QString& projectFolder, ProjectSidecar& into,
                 QString* error);
    QJsonValue (*write)(const ProjectSidecar& from, const QString& projectFolder);
};

const SidecarKey KnownKeys[] = {
    {MusicKey, readMusic, writeMusic},
};

} // namespace

QByteArray encodeSidecar(const ProjectSidecar& sidecar, const QString& projectFolder) {
    QJsonObject root = sidecar.otherKeys;
    for (const SidecarKey& key : KnownKeys) {
        const QJsonValue value = key.write(sidecar, projectFolder);
        if (!value.isUndefined()) {
            root.insert(key.name, value);
        }
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<ProjectSidecar> decodeSidecar(const QByteArray& bytes, const QString& projectFolder,
                                            QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = damaged(QStringLiteral("%1 (знак %2)").arg(parse.errorString()).arg(parse.offset));
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = damaged(QStringLiteral("ждали объект JSON"));
        return std::nullopt;
    }
    ProjectSidecar sidecar;
    sidecar.otherKeys = document.object();
    for (const SidecarKey& key : KnownKeys) {
        const QJsonValue value = sidecar.otherKeys.take(key.name);
        if (!value.isUndefined() && !value.isNull() &&
            !key.read(value, projectFolder, sidecar, error)) {
            return std::nullopt;
        }
    }
    return sidecar;
}

SidecarReading readSidecar(const QString& projectPath) {
    SidecarReading reading;
    const QString path = sidecarPathFor(projectPath);
    if (!QFileInfo::exists(path)) {
        return reading;
    }
    const QString folder = QFileInfo(projectPath).absolutePath();
    QString error;
    const auto decode = [&folder](const QByteArray& bytes, QString* why) {
        return decodeSidecar(bytes, folder, why);
    };
    std::optional<ProjectSidecar> sidecar =
        readFileAs(path, SidecarLimit, QStringLiteral("дополнений проекта"), decode, &error);
    if (!sidecar) {
        reading.problem = withConsequence(error, QStringLiteral("Проект открыт без музыки."));
        return reading;
    }
    reading.sidecar = std::move(*sidecar);
    if (ProjectMusic* music = reading.sidecar.music ? &*reading.sidecar.music : nullptr;
        music && !QFileInfo::exists(music->file)) {
        const QString beside = QDir(folder).filePath(fileNameOf(music->file));
        if (QFileInfo::exists(beside)) {
            music->file = beside;
        } else {
            reading.musicMissing = true;
            reading.problem = withConsequence(QStringLiteral("Музыка не найдена: ") +
                                                  QDir::toNativeSeparators(music->file),
                                              QStringLiteral("Проект открыт без музыки."));
        }
    }
    return reading;
}

bool sidecarChanges(const QString& projectPath, const ProjectSidecar& sidecar,
                    const ProjectSidecar* known, std::vector<FileChange>* changes, QString* error) {
    const QString path = sidecarPathFor(projectPath);
    const QString folder = QFileInfo(projectPath).absolutePath();
    QFile existing(path);
    if (existing.exists()) {
        if (QString kind = notRegularFile(path); !kind.isEmpty()) {
            *error = QStringLiteral("Не удалось открыть файл %1: %2").arg(path, kind);
            return false;
        }
        if (!existing.open(QIODevice::ReadOnly)) {
            *error =
                QStringLiteral("Не удалось открыть файл %1: %2").arg(path, existing.errorString());
            return false;
        }
        const QByteArray old = existing.read(SidecarLimit + 1);
        existing.close();
        QString reason;
        const std::optional<ProjectSidecar> held = decodeSidecar(old, folder, &reason);
        if (!held) {
            changes->push_back({path + QStringLiteral(".bak"), old});
        }
        if (sidecar.isEmpty()) {
            if (!held || held->isEmpty() || (known && *known == *held)) {
                changes->push_back({path, std::nullopt});
            }
            return true;
        }
    } else if (sidecar.isEmpty()) {
        return true;
    }
    changes->push_back({path, encodeSidecar(sidecar, folder)});
    return true;
}

bool saveSidecar(const QString& projectPath, const ProjectSidecar& sidecar, QString* error,
                 const ProjectSidecar* known) {
    std::vector<FileChange> changes;
    QString failed;
    QString reason;
    if (!sidecarChanges(projectPath, sidecar, known, &changes, error)) {
        return false;
    }
    if (!saveTogether(changes, &failed, &reason)) {
        *error = QStringLiteral("Не удалось записать файл %1: %2").arg(failed, reason);
        return false;
    }
    return true;
}
