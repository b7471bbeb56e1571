#pragma once

#include "Autosave.h"
#include "RecoveryCopy.h"
#include "RecoveryWriter.h"

#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

class Document;

// The recovery folder (`recovery` in the user's data location). Every run keeps its copies in a
// folder of its own that it holds locked while it runs; a folder whose lock no running program
// holds was left by a run that did not end cleanly, and its copies are offered at the next
// start. A run that ends cleanly takes its folder away, so the recovery folder is then empty.
class Recovery {
public:
    explicit Recovery(const QString& root = defaultRoot());
    // Ends this run's folder; the folders of other runs it looked at are left for the next start.
    ~Recovery();
    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    static QString defaultRoot();
    const QString& root() const { return m_root; }

    // Makes this run's folder and locks it; `error` says why when it cannot.
    bool begin(QString* error);
    bool begun() const { return m_lock != nullptr; }

    // Keeps copies of the `document` while it has unsaved changes, for as long as
    // `owner` lives. Needs a begun folder.
    Autosave* watch(const QString& kind, Document& document, Autosave::Snapshot snapshot,
                    Autosave::Original original, QObject* owner);

    // The copies left by runs that ended without cleaning up, newest first. Their folders stay
    // locked by this run until it ends, so a second window of the program does not offer them
    // too.
    std::vector<RecoveryCopy> leftCopies();
    // Takes one left copy away, and its run's folder with its last copy.
    void discard(const RecoveryCopy& copy);

    RecoveryWriter& writer() { return m_writer; }

private:
    QString m_root;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<std::unique_ptr<QLockFile>> m_adopted;
    RecoveryWriter m_writer;
    int m_watched = 0;
};
