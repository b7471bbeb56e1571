#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

// Writes and removes the recovery copies on a thread of its own, one job after the other in the
// order they were asked for, so that the user never waits for the disk and a copy removed after
// a save is never brought back by a write still under way.
class RecoveryWriter : public QObject {
    Q_OBJECT
public:
    RecoveryWriter();
    // Every job asked for is done before the writer goes.
    ~RecoveryWriter() override;

    // The bytes first, then the note that points at them, each atomically.
    void write(const QString& dataPath, const QByteArray& data, const QString& notePath,
               const QByteArray& note);
    void remove(const QStringList& paths);
    // Returns once every job asked for so far is done.
    void finish();

signals:
    // A copy could not be written; `reason` is for the user.
    void failed(const QString& reason);

private:
    QThread m_thread;
    QObject* m_worker;
    bool m_failing = false; // touched on the writer's thread only
};
