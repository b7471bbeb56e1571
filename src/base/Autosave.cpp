/*
 * Turns a document's change signals into delayed recovery copies. Both signals lead to changed(),
 * which counts the change and starts the timer, or removes the copy once the document is clean;
 * tick() then passes the snapshot and its note to the writer and records the count it covered.
 */
#include "Autosave.h"

#include "RecoveryCopy.h"
#include "RecoveryWriter.h"

#include "Document.h"

#include <QDateTime>

Autosave::Autosave(RecoveryWriter& writer, const QString& base, const QString& kind,
                   Document& document, Snapshot snapshot, Original original, QObject* parent)
    : QObject(parent), m_writer(writer), m_kind(kind),
      m_dataPath(base + RecoveryCopy::extensionOf(kind)),
      m_notePath(base + QStringLiteral(".note")), m_document(document),
      m_snapshot(std::move(snapshot)), m_original(std::move(original)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &Autosave::tick);
    connect(&document, &Document::stepsChanged, this, &Autosave::changed);
    connect(&document, &Document::cleanChanged, this, &Autosave::changed);
    // Work handed over already changed (restored from an earlier copy) is copied as any change.
    if (document.isModified()) {
        changed();
    }
}

Autosave::~Autosave() {
    removeCopy();
}

void Autosave::changed() {
    if (!m_document.isModified()) {
        m_timer.stop();
        removeCopy();
        return;
    }
    ++m_changes;
    // A running timer is not restarted, so steady editing cannot postpone the copy: changes at 0
    // and 20 seconds both go into the one at 30.
    if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void Autosave::tick() {
    m_timer.stop();
    if (!m_document.isModified() || m_changes == m_copied) {
        return;
    }
    const RecoveryCopy note{m_kind, m_original(), QDateTime::currentDateTimeUtc(), {}, {}};
    m_writer.write(m_dataPath, m_snapshot(), m_notePath, note.note());
    m_copied = m_changes;
    m_hasCopy = true;
    ++m_copies;
}

void Autosave::removeCopy() {
    if (m_hasCopy) {
        m_writer.remove({m_dataPath, m_notePath});
        m_hasCopy = false;
        // Both counts restart equal, so the next change makes them differ and tick() copies again.
        m_copied = 0;
        m_changes = 0;
    }
}
