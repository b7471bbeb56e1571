#pragma once

#include <QString>

// How a project's own files name the files they refer to: a file inside the project's folder by
// its path from that folder, so that the project and its files can move together; any other by
// its path from the root.
QString storedPath(const QString& file, const QString& projectFolder);
// The file a stored path names: one from the root as it is, any other from the project's folder,
// never from the folder the program happens to run in.
QString resolvedPath(const QString& stored, const QString& projectFolder);
