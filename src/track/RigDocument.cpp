#include "RigDocument.h"

#include "FileIo.h"
#include "MainModule.h"
#include "ProjectDocument.h"
#include "StoredPath.h"
#include "SystemText.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// A show is a few parts; anything this large is not one.
constexpr qint64 LargestFile = 1 << 20;
// The music may start up to a day before or after the frames, as a project's may.
constexpr int LongestOffsetMs = 24 * 60 * 60 * 1000;
// Far beyond any frame a device keeps to; which ones it does is the output's rule.
constexpr int LongestIntervalMs = 60 * 1000;

const QString MusicKey = QStringLiteral("music");
const QString OffsetKey = QStringLiteral("offsetMs");
const QString IntervalKey = QStringLiteral("intervalMs");
const QString PartsKey = QStringLiteral("parts");
const QString ProjectKey = QStringLiteral("project");
const QString DeviceKey = QStringLiteral("device");

QString fieldText(const QString& key, const QString& reason) {
    return QStringLiteral("поле «%1»: %2").arg(key, reason);
}

// A whole number from `first` to `last` under `key`, or its default when left out.
std::optional<QString> readInteger(const QJsonObject& object, const QString& key, int first,
                                   int last, int& out) {
    if (!object.contains(key)) {
        return std::nullopt;
    }
    const QJsonValue value = object.value(key);
    const double d = value.toDouble(NAN);
    if (!value.isDouble() || d != std::floor(d) || d < first || d > last) {
        return fieldText(key, QStringLiteral("нужно целое число от %1 до %2").arg(first).arg(last));
    }
    out = static_cast<int>(d);
    return std::nullopt;
}

// Part `number` (from 1), or why it cannot be one: «часть 2, поле «project»: …».
std::optional<QString> readPart(const QJsonValue& value, int number, RigPart& part) {
    const QString where = QStringLiteral("часть %1").arg(number);
    if (!value.isObject()) {
        return where + QStringLiteral(": нужен объект JSON");
    }
    const auto fieldText = [&where](const QString& key, const QString& reason) {
        return where + QStringLiteral(", ") + ::fieldText(key, reason);
    };
    QJsonObject object = value.toObject();
    const QJsonValue project = object.take(ProjectKey);
    if (project.isUndefined() || (project.isString() && project.toString().isEmpty())) {
        return fieldText(ProjectKey, QStringLiteral("не задан файл проекта"));
    }
    if (!project.isString()) {
        return fieldText(ProjectKey, QStringLiteral("нужна строка"));
    }
    const QJsonValue device = object.take(DeviceKey);
    if (device.isUndefined()) {
        return fieldText(DeviceKey, QStringLiteral("не задано устройство, например {\"kind\": "
                                                   "\"sacn\", \"universe\": 1}"));
    }
    if (!device.isObject()) {
        return fieldText(DeviceKey, QStringLiteral("нужен объект JSON"));
    }
    part = {project.toString(), device.toObject(), object};
    return std::nullopt;
}

} // namespace

QString rigPartTitle(int number, const QString& project) {
    return QStringLiteral("Часть %1 («%2»)").arg(number).arg(project);
}

std::optional<RigFile> decodeRig(const QByteArray& bytes, QString* error) {
    std::optional<QJsonObject> read = jsonObjectOf(bytes, error);
    if (!read) {
        return std::nullopt;
    }
    QJsonObject root = std::move(*read);
    RigFile rig;
    const QJsonValue music = root.value(MusicKey);
    if (!music.isUndefined() && !music.isString()) {
        *error = fieldText(MusicKey, QStringLiteral("нужна строка: имя файла музыки"));
        return std::nullopt;
    }
    rig.music = music.toString();
    if (std::optional<QString> problem =
            readInteger(root, OffsetKey, -LongestOffsetMs, LongestOffsetMs, rig.offsetMs)) {
        *error = *problem;
        return std::nullopt;
    }
    if (std::optional<QString> problem =
            readInteger(root, IntervalKey, 1, LongestIntervalMs, rig.intervalMs)) {
        *error = *problem;
        return std::nullopt;
    }
    const QJsonValue parts = root.value(PartsKey);
    if (!parts.isArray() || parts.toArray().isEmpty()) {
        *error = fieldText(PartsKey, QStringLiteral("нужен список частей, например [{\"project\": "
                                                    "\"front.prj\", \"device\": {\"kind\": "
                                                    "\"sacn\", \"universe\": 1}}]"));
        return std::nullopt;
    }
    const QJsonArray list = parts.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        RigPart part;
        if (const std::optional<QString> problem =
                readPart(list.at(i), static_cast<int>(i) + 1, part)) {
            *error = *problem;
            return std::nullopt;
        }
        rig.parts.push_back(std::move(part));
    }
    for (const QString& key : {MusicKey, OffsetKey, IntervalKey, PartsKey}) {
        root.remove(key);
    }
    rig.extra = root;
    return rig;
}

// A part's project lives in a shared state of its own, which its document refers to.
struct RigDocument::OpenPart {
    QString path;
    MainModule state;
    ProjectDocument document{state};
    QString notice;
};

RigDocument::RigDocument() = default;
RigDocument::~RigDocument() = default;

bool RigDocument::open(const QString& path, QString* error) {
    const std::optional<RigFile> rig =
        readFileAs(path, LargestFile, QStringLiteral("шоу"), decodeRig, error);
    if (!rig) {
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    std::vector<std::unique_ptr<OpenPart>> parts;
    for (size_t i = 0; i < rig->parts.size(); ++i) {
        auto part = std::make_unique<OpenPart>();
        part->path = resolvedPath(rig->parts[i].project, folder);
        QString why;
        if (!part->document.open(part->path, &why, &part->notice)) {
            *error = rigPartTitle(static_cast<int>(i) + 1, rig->parts[i].project) +
                     QStringLiteral(": ") + why;
            return false;
        }
        parts.push_back(std::move(part));
    }
    m_file = *rig;
    m_parts = std::move(parts);
    m_fileName = QFileInfo(path).absoluteFilePath();
    return true;
}

QString RigDocument::musicPath() const {
    return m_file.music.isEmpty()
               ? QString()
               : resolvedPath(m_file.music, QFileInfo(m_fileName).absolutePath());
}

const MainModule& RigDocument::project(int part) const {
    return m_parts.at(static_cast<size_t>(part))->state;
}

const ProjectDocument& RigDocument::projectDocument(int part) const {
    return m_parts.at(static_cast<size_t>(part))->document;
}

QString RigDocument::projectPath(int part) const {
    return m_parts.at(static_cast<size_t>(part))->path;
}

const QString& RigDocument::notice(int part) const {
    return m_parts.at(static_cast<size_t>(part))->notice;
}

QString RigDocument::partTitle(int part) const {
    return rigPartTitle(part + 1, m_file.parts.at(static_cast<size_t>(part)).project);
}

int RigDocument::frames() const {
    int longest = 0;
    for (const std::unique_ptr<OpenPart>& p : m_parts) {
        longest = std::max(longest, p->state.TrackFrames);
    }
    return longest;
}

bool isRigFile(const QString& path) {
    return path.endsWith(QLatin1String(".rig"), Qt::CaseInsensitive);
}
