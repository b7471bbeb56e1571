#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

class Document;
class RecoveryWriter;

// Keeps a copy of one document's unsaved work in the recovery folder. A change starts the
// timer, and when it runs out the document's bytes are taken (on this thread, a plain copy) and
// handed to the writer; a document that did not change since the last copy is not written
// again. Saving, undoing back to the saved state, or the end of the document (closed after its
// question was answered) takes the copy away.
class Autosave : public QObject {
    Q_OBJECT
public:
    // A change is in the folder at most this long after it was made, plus the write itself.
    static constexpr int DelayMs = 30000;

    using Snapshot = std::function<QByteArray()>;
    using Original = std::function<QString()>;

    // `base` is the copy's path without its extension; `kind` says which document it is.
    Autosave(RecoveryWriter& writer, const QString& base, const QString& kind, Document& document,
             Snapshot snapshot, Original original, QObject* parent);
    ~Autosave() override;

    // The timer ran out: takes a copy when there is unsaved work not yet copied.
    void tick();
    // A copy is due: the timer runs.
    bool due() const { return m_timer.isActive(); }
    // How many copies were handed to the writer.
    int copiesTaken() const { return m_copies; }
    QString dataPath() const { return m_dataPath; }

private:
    void changed();
    void removeCopy();

    RecoveryWriter& m_writer;
    QString m_kind;
    QString m_dataPath;
    QString m_notePath;
    Document& m_document;
    Snapshot m_snapshot;
    Original m_original;
    QTimer m_timer;
    uint64_t m_changes = 0;
    uint64_t m_copied = 0;
    bool m_hasCopy = false;
    int m_copies = 0;
};
