#pragma once

#include <QString>

class Prompts;

// What a document window's «Открыть» and «Сохранить» share: the save dialog through Prompts
// (which asks before it replaces another file), the document's own read or write, the reason
// told when it fails, and a file opened or saved put first in the recent files of its kind; a
// file opened is also where the next dialog of its kind starts.
class DocumentFileFlow {
public:
    // `recentKind` names the kind's list of recent files (RecentFiles); empty for a window that
    // keeps that list itself.
    DocumentFileFlow(Prompts& prompts, QString filter, QString recentKind = {});

    // The file at `path` read by `read(path, &error)`; false once its reason was told.
    template <typename Read> bool open(const QString& path, Read read) {
        QString error;
        return finish(read(path, &error), path, error, true);
    }
    // The name asked for the document of the file `documentFile` and the document written by
    // `write(path, &error)`; false when no name was given or once the reason was told.
    template <typename Write> bool save(const QString& documentFile, Write write) {
        const QString path = askSaveName(documentFile);
        if (path.isEmpty()) {
            return false;
        }
        QString error;
        return finish(write(path, &error), path, error, false);
    }

private:
    QString askSaveName(const QString& documentFile);
    bool finish(bool done, const QString& path, const QString& error, bool opened);

    Prompts& m_prompts;
    QString m_filter;
    QString m_recentKind;
};
