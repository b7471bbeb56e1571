#pragma once

#include <QString>

#include <optional>
#include <vector>

// The beats found in a music file, kept in the program's cache folder so a file is analysed
// once, not at every opening of a project without marks. An entry belongs to the file's size
// and time of change: a file written anew is analysed anew.
std::optional<std::vector<int>> cachedBeats(const QString& musicPath);
bool storeBeats(const QString& musicPath, const std::vector<int>& beats, QString* error);
