#pragma once

#include "FoundBeats.h"

#include <QString>

#include <optional>
#include <vector>

// The beats found in a music file, kept in the program's cache folder so a file is analysed
// once, not at every opening of a project without marks. An entry belongs to the file's size
// and time of change: a file written anew is analysed anew. The folder names the way they were
// found, so that beats found the way an earlier version found them are found anew.
std::optional<FoundBeats> cachedBeats(const QString& musicPath);
bool storeBeats(const QString& musicPath, const FoundBeats& found, QString* error);
