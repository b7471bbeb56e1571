#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that it is either all there or not changed at all: the bytes go to a
// temporary file that replaces the old one only once every byte has reached the disk. On failure
// `reason` holds the system's explanation and the file that was there is untouched.
bool saveAtomically(const QString& path, const QByteArray& bytes, QString* reason);
