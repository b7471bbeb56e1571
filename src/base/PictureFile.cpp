#include "PictureFile.h"

#include <QFileInfo>

namespace {
// Qt words its reasons in English; the reader's error code says the same in a few cases.
QString readFailure(QImageReader::ImageReaderError error) {
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("такого файла нет");
    case QImageReader::DeviceError:
        return QStringLiteral("файл не открывается");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("файл не похож ни на одну картинку, которую умеет читать программа");
    case QImageReader::InvalidDataError:
        return QStringLiteral("данные картинки повреждены");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("файл не читается как картинка");
}
} // namespace

PictureReading readPictureFile(const QString& path) {
    PictureReading reading;
    QImageReader byName(path, QFileInfo(path).suffix().toLower().toLatin1());
    byName.setAutoDetectImageFormat(false);
    reading.picture = byName.read();
    if (!reading.picture.isNull()) {
        return reading;
    }
    QImageReader byContents(path);
    reading.picture = byContents.read();
    if (reading.picture.isNull()) {
        reading.error = byContents.error();
        reading.detail = readFailure(reading.error);
    }
    return reading;
}
