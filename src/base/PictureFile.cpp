/*
 * Reads a picture in up to two passes, by suffix and then by contents; a failure is reported from
 * the second.
 */
#include "PictureFile.h"

#include <QFileInfo>

PictureReading readPictureFile(const QString& path) {
    PictureReading reading;
    QImageReader byName(path, QFileInfo(path).suffix().toLower().toLatin1());
    // With detection left on, a wrong suffix would start the probing of other plugins here.
    byName.setAutoDetectImageFormat(false);
    reading.picture = byName.read();
    if (!reading.picture.isNull()) {
        return reading;
    }
    QImageReader byContents(path);
    reading.picture = byContents.read();
    if (reading.picture.isNull()) {
        reading.error = byContents.error();
        reading.detail = byContents.errorString();
    }
    return reading;
}
