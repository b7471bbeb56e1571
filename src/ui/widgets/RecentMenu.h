#pragma once

#include <QString>

#include <functional>

class Prompts;
class QAction;
class QMenu;

// Lists the recent files of `kind` in a «Файл» menu, above `before`, afresh each time the menu
// opens: «1 path» and so on, newest first. A file gone from the disk is shown greyed; choosing it
// says so and takes it off the list. Choosing a file that is there hands its path to `open`.
// The entries are named `mnuRecent1`, `mnuRecent2` ... for the tests.
void addRecentFiles(QMenu* file, QAction* before, const QString& kind, Prompts& prompts,
                    std::function<void(const QString&)> open);
