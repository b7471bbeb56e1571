#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>

// A picture read from a file, or why not.
struct PictureReading {
    QImage picture; // null when the file could not be read
    QImageReader::ImageReaderError error = QImageReader::UnknownError;
    QString detail; // why, in the program's words
};

// Reads the file first as the kind its name says, asking no image plugin that does not carry
// that kind: left to guess, Qt loads every plugin it has (a dozen libraries and the codecs behind
// them) even for a PNG it reads itself. Contents of another kind than the name are read by their
// contents after all.
PictureReading readPictureFile(const QString& path);
