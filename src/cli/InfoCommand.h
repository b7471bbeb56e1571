#pragma once

#include <QStringList>

class QTextStream;

// `lumivor info FILE.prj`: the project info box's three lines, the manager's list, and the
// track's column labels with its total. `info FILE.eff...` describes effects and `info FILE.scn`
// a scene. A file that cannot be read gives its reason on `err` and status 1; wrong arguments
// give status 2.
int runInfoCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
