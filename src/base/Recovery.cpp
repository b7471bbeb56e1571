#include "Recovery.h"

#include "FileIo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {
const QString LockName = QStringLiteral("lock");

std::unique_ptr<QLockFile> makeLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + u'/' + LockName);
    // A running program holds its lock however long it runs; only a lock whose program is gone
    // counts as left behind.
    lock->setStaleLockTime(0);
    return lock;
}

// A link in the recovery folder leads out of it, to files the program does not own: no listing
// of it names links, so nothing is read or cleaned through one.
QStringList notesIn(const QDir& folder) {
    return folder.entryList({QStringLiteral("*.note")}, QDir::Files | QDir::NoSymLinks);
}

bool hasNotes(const QDir& folder) {
    return !notesIn(folder).isEmpty();
}
} // namespace

QString Recovery::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

Recovery::Recovery(const QString& root) : m_root(root) {}

Recovery::~Recovery() {
    // Waits for the queued jobs, so that none is still writing into the folder while it is
    // removed.
    m_writer.finish();
    // The lock exists only after a successful begin(). Without this check m_folder could be empty,
    // and a QDir of an empty path is the current directory.
    if (m_lock) {
        m_lock->unlock();
        QDir(m_folder).removeRecursively();
    }
    for (const std::unique_ptr<QLockFile>& lock : m_adopted) {
        lock->unlock();
    }
}

bool Recovery::begin(QString* error) {
    // The first 13 characters of the UUID are eight hex digits, a dash and four more, as in
    // 1b4e28ba-2fa1.
    const QString folder =
        m_root + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(13);
    if (!QDir().mkpath(folder)) {
        *error =
            QStringLiteral("Не удалось создать папку для копий несохранённой работы ") + folder;
        return false;
    }
    std::unique_ptr<QLockFile> lock = makeLock(folder);
    if (!lock->tryLock(0)) {
        *error = QStringLiteral("Не удалось занять папку для копий несохранённой работы ") + folder;
        QDir(folder).removeRecursively();
        return false;
    }
    // Set only once the lock is held, so a failed begin() leaves begun() false.
    m_folder = folder;
    m_lock = std::move(lock);
    return true;
}

Autosave* Recovery::watch(const QString& kind, Document& document, Autosave::Snapshot snapshot,
                          Autosave::Original original, QObject* owner) {
    // One counter serves all kinds: an effect watched first and a project second get effect-1 and
    // project-2.
    const QString base = m_folder + u'/' + kind + u'-' + QString::number(++m_watched);
    return new Autosave(m_writer, base, kind, document, std::move(snapshot), std::move(original),
                        owner);
}

std::vector<RecoveryCopy> Recovery::leftCopies() {
    std::vector<RecoveryCopy> copies;
    const QDir root(m_root);
    for (const QString& name :
         root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString folder = root.filePath(name);
        if (folder == m_folder) {
            continue;
        }
        // A run's lock is a regular file the run made. Anything else by that name is no lock: a
        // link leads out of the folder (and would hide its copies for good), a named pipe would
        // hold the start until something wrote to it. It goes unread, and the folder counts as
        // one whose run is gone.
        if (const QString lockPath = folder + u'/' + LockName;
            QFileInfo(lockPath).isSymLink() || !notRegularFile(lockPath).isEmpty()) {
            QFile::remove(lockPath);
        }
        std::unique_ptr<QLockFile> lock = makeLock(folder);
        if (!lock->tryLock(0)) {
            continue; // a run still going, or one this run looked at already
        }
        QDir dir(folder);
        if (!hasNotes(dir)) {
            lock->unlock();
            dir.removeRecursively();
            continue;
        }
        for (const QString& noteName : notesIn(dir)) {
            const QString notePath = dir.filePath(noteName);
            QString unread;
            const std::optional<QByteArray> bytes =
                readFileStart(notePath, 1 << 16, QStringLiteral("заметки"), &unread);
            std::optional<RecoveryCopy> copy =
                bytes ? RecoveryCopy::fromNote(*bytes, notePath) : std::nullopt;
            if (!copy) {
                copy = RecoveryCopy{};
                copy->original = notePath;
                copy->notePath = notePath;
                copy->taken = QFileInfo(notePath).lastModified();
                copy->damaged = true;
            } else if (QFileInfo(copy->dataPath).isSymLink()) {
                copy->damaged = true;
            }
            copies.push_back(*copy);
        }
        m_adopted.push_back(std::move(lock));
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.taken > b.taken; });
    return copies;
}

void Recovery::discard(const RecoveryCopy& copy) {
    // The note goes first, because leftCopies() finds copies by their notes: bytes left alone are
    // not offered.
    QFile::remove(copy.notePath);
    if (!copy.dataPath.isEmpty()) {
        QFile::remove(copy.dataPath);
    }
    QDir dir = QFileInfo(copy.notePath).dir();
    if (hasNotes(dir)) {
        return;
    }
    // The lock is matched by the folder its file lies in. It stays in m_adopted after this, and
    // the destructor's second unlock() does nothing.
    for (const std::unique_ptr<QLockFile>& lock : m_adopted) {
        if (QFileInfo(lock->fileName()).dir() == dir) {
            lock->unlock();
        }
    }
    dir.removeRecursively();
}
