#pragma once

#include <QString>

// The program's own modules: libraries it loads itself when a part of it is first needed, so
// that a start and every command that does not need that part leave its libraries unloaded. A
// module is found beside the executable (a build tree) or in the program's library folder
// (installed).
QString programModulePath(const QString& fileName);
