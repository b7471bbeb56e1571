#pragma once

#include <QString>

class QTextStream;

// `lumivor info SHOW.rig`: the show's length and music, and each part with its project, its
// channels and length, and where it goes out. Status 1, with the reason, for a show that would
// not play.
int printRigInfo(const QString& path, QTextStream& out, QTextStream& err);
