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
// The folder of the file last chosen in a dialog of any kind, or empty before the first.
QString lastFolder();
void remember(const QString& filter, const QString& path);

// What a dialog is for: opening a file, writing a file the program makes (a firmware image, an
// animation), or saving a document, which may belong to a file of its own.
enum class Purpose { Open, Save, SaveDocument };

// Where a dialog starts: the folder it shows (empty: wherever Qt's dialog starts) and the name it
// offers (empty: none).
struct Start {
    QString folder;
    QString name;
    bool operator==(const Start&) const = default;
};

// The dialog a window shows next. `documentFile` is the file of the document it saves or works
// beside (empty for a new one), `projectFile` the open project's, `firstOfKind` whether no file of
// this kind was chosen yet in this run.
//
// A document that belongs to a file is saved at that file. A new one is offered no name (a name
// offered would replace that file at the first Enter), in the folder its kind was last saved in.
// Otherwise the first dialog of each kind in a run opens beside the document (its folder, else the
// project's), and the later ones, or the first when there is no document, at the file last chosen.
Start startOf(const QString& filter, Purpose purpose, const QString& documentFile,
              const QString& projectFile, bool firstOfKind);
} // namespace DialogMemory
