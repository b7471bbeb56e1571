#include "ProjectSidecar.h"

#include "ChannelNames.h"
#include "FileIo.h"
#include "MainModule.h"
#include "MessageText.h"
#include "ProjectFiles.h"
#include "StoredPath.h"
#include "SystemText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cstdio>

namespace {

const QString MusicKey = QStringLiteral("music");
const QString FileKey = QStringLiteral("file");
const QString OffsetKey = QStringLiteral("offsetMs");
const QString BeatsKey = QStringLiteral("beats");
const QString BarsKey = QStringLiteral("bars");
const QString ChannelsKey = QStringLiteral("channels");

// A sidecar holds a few short entries; anything far larger is not one.
constexpr qint64 SidecarLimit = 1024 * 1024;
// No project file is larger (the project reader refuses more).
constexpr qint64 ProjectLimit = 4 * 1024 * 1024;

// The project file a sidecar was saved with, as the SHA-256 of its bytes in hex: the sidecar
// beside a project file that is not the one it names belongs to the save before or after it.
const QString ProjectDigestKey = QStringLiteral("projectSha256");

QString damaged(const QString& what) {
    return QStringLiteral("Файл дополнений проекта повреждён: %1.").arg(what);
}

// The bound for times in both directions; 86400000 fits an int, so the casts below cannot
// overflow.
constexpr double DayMs = 86400000.0;

// JSON numbers are doubles; a time has to be a whole number of milliseconds that fits.
bool wholeMs(double value, double lowest) {
    // The range is tested first because casting a double that does not fit an int is undefined.
    // NaN fails the comparisons, and 1500.5 fails the last test because the cast gives 1500.
    return value >= lowest && value <= DayMs &&
           value == static_cast<double>(static_cast<int>(value));
}

std::optional<std::vector<int>> beatsOf(const QJsonValue& value) {
    std::vector<int> beats;
    // Left out means no marks, but a null is not an array and counts as damage.
    if (value.isUndefined()) {
        return beats;
    }
    if (!value.isArray()) {
        return std::nullopt;
    }
    const QJsonArray list = value.toArray();
    beats.reserve(size_t(list.size()));
    for (const QJsonValue& beat : list) {
        // The NaN default makes wholeMs refuse anything but a number; the usual default of 0 would
        // pass a text off as a mark at the start.
        const double ms = beat.toDouble(qQNaN());
        // Equal neighbours pass: 100, 100, 250 is accepted, while 250, 100 is refused.
        if (!wholeMs(ms, 0) || (!beats.empty() && ms < beats.back())) {
            return std::nullopt;
        }
        beats.push_back(static_cast<int>(ms));
    }
    return beats;
}

// The bars: rising indices of the marks that start one; nothing when they are not that.
std::optional<std::vector<int>> barsOf(const QJsonValue& value, const std::vector<int>& beats) {
    std::vector<int> bars;
    for (const QJsonValue& index : value.toArray()) {
        const double i = index.toDouble(qQNaN());
        if (!(i >= 0 && i < double(beats.size()) && i == double(int(i))) ||
            (!bars.empty() && beats[size_t(i)] <= bars.back())) {
            return std::nullopt;
        }
        bars.push_back(beats[size_t(i)]);
    }
    if (!value.isUndefined() && !value.isArray()) {
        return std::nullopt;
    }
    return bars;
}

} // namespace

std::vector<int> ProjectMusic::barIndices() const {
    std::vector<int> indices;
    for (const int bar : bars) {
        const auto at = std::lower_bound(beats.begin(), beats.end(), bar);
        if (at != beats.end() && *at == bar) {
            indices.push_back(int(at - beats.begin()));
        }
    }
    return indices;
}

QString sidecarPathFor(const QString& projectPath) {
    const QFileInfo project(projectPath);
    // Only the last suffix is replaced: "show.v2.prj" leads to "show.v2.lumivor".
    return project.dir().filePath(project.completeBaseName() + QStringLiteral(".lumivor"));
}

namespace {

// SHOW.lumivor.new: the sidecar of a save under way, put in place before the project file and
// taken away once SHOW.lumivor holds the same. A save killed after the project file went in
// place, but before its sidecar did, leaves the new sidecar here.
QString pendingPathFor(const QString& projectPath) {
    return sidecarPathFor(projectPath) + QStringLiteral(".new");
}

QString digestOf(const QByteArray& projectBytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(projectBytes, QCryptographicHash::Sha256).toHex());
}

// The project file as it is on disk; none when it cannot be read.
std::optional<QByteArray> projectOnDisk(const QString& projectPath) {
    QString unread;
    return readFileStart(projectPath, ProjectLimit, QStringLiteral("проекта"), &unread);
}

// The music: {"file": path, "offsetMs": whole milliseconds, "beats": [rising whole
// milliseconds], "bars": [rising indices of the beats that start a bar]}, the offset 0 when left
// out; marks left out are for the analysis to find, an empty list is none.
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
    std::optional<std::vector<int>> bars = barsOf(entry.value(BarsKey), *beats);
    if (!bars) {
        *error = damaged(QStringLiteral("такты музыки не возрастающий список номеров ударов"));
        return false;
    }
    const bool cleared = beats->empty() && entry.contains(BeatsKey);
    into.music =
        ProjectMusic{resolvedPath(file.toString(), projectFolder), static_cast<int>(offsetValue),
                     std::move(*beats), cleared, std::move(*bars)};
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
        QJsonArray bars;
        for (const int bar : from.music->barIndices()) {
            bars.append(bar);
        }
        if (!bars.isEmpty()) {
            music.insert(BarsKey, bars);
        }
    }
    return music;
}

// The channels' names: ["Крыша", "", "Ёлка"], an empty name for a channel without one.
bool readChannels(const QJsonValue& value, const QString&, ProjectSidecar& into, QString* error) {
    QStringList names;
    for (const QJsonValue& name : value.toArray()) {
        if (!name.isString()) {
            *error = damaged(QStringLiteral("имена каналов не список строк"));
            return false;
        }
        names << name.toString();
    }
    if (!value.isArray()) {
        *error = damaged(QStringLiteral("имена каналов не список строк"));
        return false;
    }
    if (const std::optional<QString> problem = channel_names::problem(names)) {
        *error = damaged(QStringLiteral("имена каналов: ") + problem->chopped(1));
        return false;
    }
    into.channels = channel_names::tidied(names);
    return true;
}

QJsonValue writeChannels(const ProjectSidecar& from, const QString&) {
    if (from.channels.isEmpty()) {
        return QJsonValue::Undefined;
    }
    return QJsonArray::fromStringList(from.channels);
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
    {ChannelsKey, readChannels, writeChannels},
};

} // namespace

QByteArray encodeSidecar(const ProjectSidecar& sidecar, const QString& projectFolder) {
    // Starts from the unknown keys and puts the known ones on top, so a known entry wins should
    // both carry the same name.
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
        *error =
            damaged(QStringLiteral("%1 (знак %2)").arg(jsonErrorText(parse)).arg(parse.offset));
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

namespace {

// A sidecar file read, with the project file it names taken out of what it holds (none when it
// names none, as those of earlier versions do not).
struct StampedSidecar {
    std::optional<ProjectSidecar> sidecar;
    std::optional<QString> digest;
    QString error;
};
StampedSidecar readStamped(const QString& path, const QString& folder) {
    StampedSidecar read;
    const auto decode = [&folder](const QByteArray& bytes, QString* why) {
        return decodeSidecar(bytes, folder, why);
    };
    read.sidecar =
        readFileAs(path, SidecarLimit, QStringLiteral("дополнений проекта"), decode, &read.error);
    if (read.sidecar && read.sidecar->otherKeys.contains(ProjectDigestKey)) {
        read.digest = read.sidecar->otherKeys.take(ProjectDigestKey).toString();
    }
    return read;
}

// The sidecar saved with the project file on disk: SHOW.lumivor, unless a save killed between
// putting the project file and its sidecar in place left the one that names this project file
// pending; none when there is neither.
std::optional<StampedSidecar> savedWith(const QString& projectPath, const QString& folder) {
    const QString path = sidecarPathFor(projectPath);
    const QString pending = pendingPathFor(projectPath);
    std::optional<StampedSidecar> saved;
    if (QFileInfo::exists(path)) {
        saved = readStamped(path, folder);
    }
    if (!QFileInfo::exists(pending)) {
        return saved;
    }
    const std::optional<QByteArray> project = projectOnDisk(projectPath);
    if (!project || (saved && saved->sidecar && saved->digest == digestOf(*project))) {
        return saved;
    }
    StampedSidecar next = readStamped(pending, folder);
    if (!next.sidecar || next.digest != digestOf(*project)) {
        return saved;
    }
    // The save's last step, done now, so that the next save finds in SHOW.lumivor the sidecar
    // this project was opened with. Should the folder refuse it, the pending one is read again
    // next time.
    std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(path).constData());
    return next;
}

} // namespace

SidecarReading readSidecar(const QString& projectPath) {
    SidecarReading reading;
    const QString folder = QFileInfo(projectPath).absolutePath();
    std::optional<StampedSidecar> read = savedWith(projectPath, folder);
    if (!read) {
        return reading;
    }
    QString error = std::move(read->error);
    std::optional<ProjectSidecar> sidecar = std::move(read->sidecar);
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

namespace {

// What saving `sidecar` does to SHOW.lumivor itself: its new bytes, none to take it away, or
// nothing at all to leave it as it is.
bool sidecarChange(const QString& projectPath, const ProjectSidecar& sidecar,
                   const ProjectSidecar* known, std::vector<FileChange>* changes,
                   std::optional<FileChange>* change, QString* error) {
    const QString path = sidecarPathFor(projectPath);
    const QString folder = QFileInfo(projectPath).absolutePath();
    QFile existing(path);
    if (existing.exists()) {
        if (QString kind = notRegularFile(path); !kind.isEmpty()) {
            *error = QStringLiteral("Не удалось открыть файл %1: %2").arg(path, kind);
            return false;
        }
        errno = 0;
        if (!existing.open(QIODevice::ReadOnly)) {
            *error =
                QStringLiteral("Не удалось открыть файл %1: %2").arg(path, systemErrorText(errno));
            return false;
        }
        const QByteArray old = existing.read(SidecarLimit + 1);
        existing.close();
        QString reason;
        std::optional<ProjectSidecar> held = decodeSidecar(old, folder, &reason);
        if (!held) {
            changes->push_back({path + QStringLiteral(".bak"), old});
        } else {
            held->otherKeys.remove(ProjectDigestKey);
        }
        if (sidecar.isEmpty()) {
            if (!held || held->isEmpty() || (known && *known == *held)) {
                *change = FileChange{path, std::nullopt};
            }
            return true;
        }
    } else if (sidecar.isEmpty()) {
        return true;
    }
    *change = FileChange{path, encodeSidecar(sidecar, folder)};
    return true;
}

} // namespace

bool sidecarChanges(const QString& projectPath, const ProjectSidecar& sidecar,
                    const ProjectSidecar* known, std::vector<FileChange>* changes, QString* error) {
    std::optional<FileChange> change;
    if (!sidecarChange(projectPath, sidecar, known, changes, &change, error)) {
        return false;
    }
    const QString pending = pendingPathFor(projectPath);
    if (change) {
        // The sidecar names the project file it goes with: the one saved with it, or the one on
        // disk when the sidecar is saved alone.
        const auto saved = std::find_if(changes->begin(), changes->end(),
                                        [&](const FileChange& c) { return c.path == projectPath; });
        const std::optional<QByteArray> project =
            saved != changes->end() ? saved->bytes : projectOnDisk(projectPath);
        if (project) {
            const QString folder = QFileInfo(projectPath).absolutePath();
            ProjectSidecar stamped = sidecar;
            stamped.otherKeys.insert(ProjectDigestKey, digestOf(*project));
            const QByteArray bytes = encodeSidecar(stamped, folder);
            if (change->bytes) {
                change->bytes = bytes;
            }
            // Pending before anything else is put in place: whatever moment a kill comes at, one
            // of the two sidecars names the project file on disk.
            changes->insert(changes->begin(), FileChange{pending, bytes});
        }
        changes->push_back(std::move(*change));
    }
    changes->push_back({pending, std::nullopt});
    return true;
}

bool saveSidecar(const QString& projectPath, const ProjectSidecar& sidecar, QString* error,
                 const ProjectSidecar* known) {
    std::vector<FileChange> changes;
    QString failed;
    QString reason;
    // sidecarChanges has already filled `error`; only a failed write still needs its text put
    // together below.
    if (!sidecarChanges(projectPath, sidecar, known, &changes, error)) {
        return false;
    }
    if (!saveTogether(changes, &failed, &reason)) {
        *error = QStringLiteral("Не удалось записать файл %1: %2").arg(failed, reason);
        return false;
    }
    return true;
}
