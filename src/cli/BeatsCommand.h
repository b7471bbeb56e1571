#pragma once

#include <QStringList>

class QTextStream;

// `lumivor beats FILE.prj [--find] [--csv]`: the project's beat marks the show reaches, one a
// line, as the time in ms of the show (after the music's offset) and the track frame it falls in
// (1-based); `--csv` adds the header `ms,frame` and separates by commas. `--find` analyses the
// music first and writes the marks it finds into the project's sidecar. A project without music,
// or one that cannot be read, gives the reason on `err` and status 1; wrong arguments give 2.
int runBeatsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
