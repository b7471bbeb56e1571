#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One copy of unsaved work in the recovery folder: the document's bytes in a file of their own
// (an effect or a scene in its own format, a project with its sidecar, see ProjectCopy), and a
// small note beside them saying what they are.
struct RecoveryCopy {
    QString kind;     // "effect", "project" or "scene"
    QString original; // the file the work belongs to; empty for work never saved
    QDateTime taken;  // when the copy was taken
    QString dataPath;
    QString notePath;
    // The note could not be read: the copy is listed by its file and cannot be restored.
    bool damaged = false;

    // The note: JSON with the kind, the original file and the time taken.
    QByteArray note() const;
    // A damaged note gives nothing.
    static std::optional<RecoveryCopy> fromNote(const QByteArray& note, const QString& notePath);
    // The bytes sit beside the note under the same name with the document's extension.
    static QString extensionOf(const QString& kind);
};
