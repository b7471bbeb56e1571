#pragma once

#include <QStringList>

#include <optional>

// The headless side of the program. Returns the exit status when the arguments name a
// command-line verb (or are wrong), or nothing when the windows should start.
std::optional<int> runCommandLine(const QStringList& arguments);

// The project file named as the only argument (a name ending in ".prj"), which the main window
// opens at start; empty when there is none.
QString projectFileArgument(const QStringList& arguments);
