#include "AtomicSave.h"

#include <QSaveFile>

bool saveAtomically(const QString& path, const QByteArray& bytes, QString* reason) {
    QSaveFile file(path);
    // The explicit flush matters: when the disk refuses the last buffered bytes (a full disk, a
    // file size limit), commit() alone can report success and put the cut-off file in place of
    // the old one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
