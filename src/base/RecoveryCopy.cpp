/*
 * Turns a copy's description into a JSON note and back; the note holds no data path, which is
 * worked out from the note's own name.
 */
#include "RecoveryCopy.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString Kind = QStringLiteral("kind");
const QString Original = QStringLiteral("original");
const QString Taken = QStringLiteral("taken");
} // namespace

QString RecoveryCopy::extensionOf(const QString& kind) {
    if (kind == QLatin1String("effect")) {
        return QStringLiteral(".eff");
    }
    if (kind == QLatin1String("project")) {
        return QStringLiteral(".prj");
    }
    return QStringLiteral(".scn");
}

QByteArray RecoveryCopy::note() const {
    QJsonObject o;
    o[Kind] = kind;
    o[Original] = original;
    // UTC keeps the moment the same if the time zone changes between runs.
    o[Taken] = taken.toUTC().toString(Qt::ISODateWithMs);
    return QJsonDocument(o).toJson();
}

std::optional<RecoveryCopy> RecoveryCopy::fromNote(const QByteArray& note,
                                                   const QString& notePath) {
    // Bytes that are not a JSON object give an empty one, whose empty kind the check below
    // refuses.
    const QJsonObject o = QJsonDocument::fromJson(note).object();
    const QString kind = o.value(Kind).toString();
    RecoveryCopy copy;
    copy.kind = kind;
    copy.original = o.value(Original).toString();
    copy.taken = QDateTime::fromString(o.value(Taken).toString(), Qt::ISODateWithMs);
    if ((kind != QLatin1String("effect") && kind != QLatin1String("project") &&
         kind != QLatin1String("scene")) ||
        !copy.taken.isValid()) {
        return std::nullopt;
    }
    const QFileInfo info(notePath);
    copy.notePath = notePath;
    // Only the last suffix is dropped: effect-1.note of kind "effect" leads to effect-1.eff in the
    // same folder.
    copy.dataPath = info.path() + u'/' + info.completeBaseName() + extensionOf(kind);
    return copy;
}
