#pragma once

#include <QString>

// Where the file dialog of each kind of file starts: the file last chosen for that kind, so that
// a dialog for effects never comes up in the folder, or with the name, of a project. The kind is
// told by the dialog's filter ("Эффекты *.eff|*.eff"): the patterns it offers, in any order.
namespace DialogMemory {
// The key of a filter's kind: its patterns, sorted, without the descriptions.
QString kindOf(const QString& filter);
// The file last chosen in a dialog of this kind, or empty before the first.
QString lastPath(const QString& filter);
void remember(const QString& filter, const QString& path);
} // namespace DialogMemory
