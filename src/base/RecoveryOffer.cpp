/*
 * Words the list of left copies for the user and carries out the answer given. restore() takes the
 * copies in the order they came, newest first from Recovery::leftCopies(), and hands the bytes to
 * the caller's function; a copy that function accepts is then discarded through Recovery.
 */
#include "RecoveryOffer.h"

#include "FileIo.h"
#include "Recovery.h"

#include <QSet>

namespace {
// Larger than any document the program writes: the longest effect is 512,003 bytes.
constexpr qint64 CopyLimit = 16 << 20;

QString kindText(const QString& kind) {
    if (kind == QLatin1String("effect")) {
        return QStringLiteral("эффект");
    }
    if (kind == QLatin1String("project")) {
        return QStringLiteral("проект");
    }
    return QStringLiteral("сцена");
}
} // namespace

RecoveryOffer::RecoveryOffer(Recovery& recovery, std::vector<RecoveryCopy> copies)
    : m_recovery(recovery), m_copies(std::move(copies)) {}

QString RecoveryOffer::fileText(const RecoveryCopy& copy) {
    if (copy.damaged) {
        return QStringLiteral("повреждённая копия ") + copy.notePath;
    }
    const QString name = copy.original.isEmpty() ? QStringLiteral("без имени") : copy.original;
    return kindText(copy.kind) + QStringLiteral(": ") + name;
}

QString RecoveryOffer::timeText(const RecoveryCopy& copy) {
    return copy.taken.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QStringList RecoveryOffer::restore(const Restore& open) {
    QStringList failures;
    QSet<QString> kinds;
    for (const RecoveryCopy& copy : m_copies) {
        if (copy.damaged) {
            failures << QStringLiteral("Копию %1 не удалось прочитать; она оставлена в папке.")
                            .arg(copy.notePath);
            continue;
        }
        // A kind is entered only after a success, so if the newest effect fails to open, the next
        // older one is tried.
        if (kinds.contains(copy.kind)) {
            continue;
        }
        QString error;
        const std::optional<QByteArray> bytes =
            readFileStart(copy.dataPath, CopyLimit, QStringLiteral("копии"), &error);
        // Without bytes the function is not called, and the error is then the one from reading.
        if (!bytes || !open(copy, *bytes, &error)) {
            failures << QStringLiteral("Не удалось восстановить %1 из копии %2:\n%3")
                            .arg(fileText(copy), copy.dataPath, error);
            continue;
        }
        kinds.insert(copy.kind);
        // Done last, so a failed restore leaves the copy on disk.
        m_recovery.discard(copy);
    }
    return failures;
}

void RecoveryOffer::discardAll() {
    for (const RecoveryCopy& copy : m_copies) {
        m_recovery.discard(copy);
    }
}
