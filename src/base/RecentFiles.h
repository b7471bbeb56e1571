#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The files last opened or saved of one kind (projects, effects, scenes), newest first, kept in
// the program's settings so that the next run offers them again.
class RecentFiles {
public:
    static constexpr int Limit = 8;

    struct Entry {
        QString path;
        bool missing = false; // gone from the disk since it was listed
    };

    // `kind` names the list in the settings ("projects", "effects", "scenes").
    explicit RecentFiles(const QString& kind);

    QStringList paths() const;
    std::vector<Entry> entries() const;
    // Puts the file first; a file already listed moves up instead of showing twice.
    void add(const QString& path);
    void remove(const QString& path);

    // The list after `path` was opened or saved: first, once, at most `Limit` long.
    static QStringList withAdded(QStringList list, const QString& path);

private:
    void store(const QStringList& list) const;
    QString m_key;
};
