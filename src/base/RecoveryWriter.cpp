#include "RecoveryWriter.h"

#include "FileIo.h"

#include <QFile>

RecoveryWriter::RecoveryWriter() : m_worker(new QObject) {
    m_thread.setObjectName(QStringLiteral("recovery"));
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

RecoveryWriter::~RecoveryWriter() {
    finish();
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void RecoveryWriter::write(const QString& dataPath, const QByteArray& data, const QString& notePath,
                           const QByteArray& note) {
    QMetaObject::invokeMethod(
        m_worker,
        [this, dataPath, data, notePath, note] {
            QString reason;
            const bool written =
                saveAtomically(dataPath, data, &reason) && saveAtomically(notePath, note, &reason);
            // A full disk refuses every copy: the user hears of it once, and again only after
            // a copy went through in between.
            const bool report = !written && !m_failing;
            m_failing = !written;
            if (report) {
                emit failed(QStringLiteral("Не удалось записать копию несохранённой работы в "
                                           "файл %1:\n%2")
                                .arg(dataPath, reason));
            }
        },
        Qt::QueuedConnection);
}

void RecoveryWriter::remove(const QStringList& paths) {
    QMetaObject::invokeMethod(
        m_worker,
        [paths] {
            // The note goes first: a note without its bytes would be offered and fail.
            for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
                QFile::remove(*it);
            }
        },
        Qt::QueuedConnection);
}

void RecoveryWriter::finish() {
    QMetaObject::invokeMethod(
        m_worker, [] {}, Qt::BlockingQueuedConnection);
}
