/*
 * Packs a project file and its sidecar into one JSON object and unpacks them again. Each part goes
 * through its own encoder and decoder, so the checks and error texts of those formats apply here
 * too. Both parts must decode, or nothing is returned.
 */
#include "ProjectCopy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {
const QString ProjectKey = QStringLiteral("project");
const QString SidecarKey = QStringLiteral("sidecar");
// Against the root every path is written, and read back, in full.
const QString Root = QStringLiteral("/");
} // namespace

QByteArray encodeProjectCopy(const ProjectCopy& copy) {
    QJsonObject root;
    // The project file's bytes as the program writes them, whatever their encoding.
    root[ProjectKey] = QString::fromLatin1(encodeProject(copy.project).toBase64());
    // The encoder returns bytes; parsing them again nests the sidecar as an object instead of a
    // string.
    root[SidecarKey] = QJsonDocument::fromJson(encodeSidecar(copy.sidecar, Root)).object();
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<ProjectCopy> decodeProjectCopy(const QByteArray& bytes, QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    // Whatever is not a JSON object is tried as a bare project file, so the error then names a
    // project line.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        std::optional<ProjectData> project = decodeProject(bytes, error);
        if (!project) {
            return std::nullopt;
        }
        return ProjectCopy{std::move(*project), {}};
    }
    const QJsonObject root = document.object();
    const QJsonValue project = root.value(ProjectKey);
    if (!project.isString()) {
        *error = QStringLiteral("В копии проекта нет файла проекта.");
        return std::nullopt;
    }
    std::optional<ProjectData> data =
        decodeProject(QByteArray::fromBase64(project.toString().toLatin1()), error);
    if (!data) {
        return std::nullopt;
    }
    // A missing sidecar part turns into an empty object here and decodes as one without entries.
    std::optional<ProjectSidecar> sidecar = decodeSidecar(
        QJsonDocument(root.value(SidecarKey).toObject()).toJson(QJsonDocument::Compact), Root,
        error);
    if (!sidecar) {
        return std::nullopt;
    }
    return ProjectCopy{std::move(*data), std::move(*sidecar)};
}
