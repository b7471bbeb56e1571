#pragma once

#include "FileIo.h"
#include "ProjectFile.h"
#include "ProjectSidecar.h"

#include <QString>

#include <optional>
#include <vector>

// The project file and its sidecar on disk. A project is opened and saved by its document alone,
// which keeps the two files one unit (the sidecar put in place first as SHOW.lumivor.new, then
// the pair); so this folder is given only to the document's library, to the tests, which lay out
// files as another program would, and to the demo's generator. A verb or a window that reads or
// writes either file itself does not build.

// Writes the file atomically; on failure `error` says why and any old file stays as it was.
bool saveProjectFile(const QString& path, const ProjectData& project, QString* error);
// Reads a project file; effects that moved along with the project are found beside it.
std::optional<ProjectData> readProjectFile(const QString& path, QString* error);

// What opening a project found beside it. A missing sidecar is a project without additions; a
// damaged one, or music that is not there, leaves `problem` set for the user while the project
// opens all the same. Music that is not found keeps its entry, so saving does not forget it.
// Each sidecar saved names the project file it was saved with; where SHOW.lumivor names another
// one, the sidecar a killed save left pending (SHOW.lumivor.new) is taken if it names this one.
struct SidecarReading {
    ProjectSidecar sidecar;
    QString problem;
    bool musicMissing = false;
};
SidecarReading readSidecar(const QString& projectPath);

// What saving `sidecar` beside the project changes on disk, added to `changes`: the sidecar
// written, or taken away when the project has no additions. It names the project file it goes
// with (the new bytes when the project file is among `changes`, else the file on disk), and is
// first written as SHOW.lumivor.new ahead of every other change, so a save killed at any moment
// leaves a sidecar that names the project file on disk. A damaged sidecar found in the way is
// kept as SHOW.lumivor.bak first, so nothing the user had on disk is lost to a save. A sidecar
// that holds anything is taken away only when it holds just what `known` says (what the program
// itself read there or put there in this run); otherwise a project without additions leaves it as
// it is. Gives false and a reason when the sidecar in the way cannot be read.
bool sidecarChanges(const QString& projectPath, const ProjectSidecar& sidecar,
                    const ProjectSidecar* known, std::vector<FileChange>* changes, QString* error);
// The sidecar alone, saved as sidecarChanges() says.
bool saveSidecar(const QString& projectPath, const ProjectSidecar& sidecar, QString* error,
                 const ProjectSidecar* known = nullptr);
