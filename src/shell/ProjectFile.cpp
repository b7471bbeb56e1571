/*
 * Copies the project's type and path lists out of the shared state, turns them into the file's
 * text and writes it out.
 */
#include "ProjectFile.h"

#include "MainModule.h"

#include <QFile>
#include <QSaveFile>

ProjectData ProjectData::fromState(const MainModule& state) {
    ProjectData project;
    project.type = state.ProjectType;
    // The state's arrays are filled from slot 1, while the lists built here start at 0.
    for (int k = 1; k <= state.ManagerCount; ++k) {
        project.managerPaths << state.ManagerPaths[k];
    }
    for (int k = 1; k <= state.TrackCount; ++k) {
        project.trackPaths << state.TrackPaths[k];
    }
    return project;
}

namespace {
QByteArray numberLine(qsizetype value) {
    // The number 3 becomes " 3 " followed by CR LF.
    return ' ' + QByteArray::number(value) + " \r\n";
}
void appendPaths(QByteArray& out, const QStringList& paths) {
    // The count precedes the paths even when it is 0, so an empty list still takes one line.
    out += numberLine(paths.size());
    for (const QString& path : paths) {
        out += QFile::encodeName(path) + "\r\n";
    }
}
} // namespace

QByteArray encodeProject(const ProjectData& project) {
    QByteArray out = numberLine(project.type);
    appendPaths(out, project.managerPaths);
    appendPaths(out, project.trackPaths);
    return out;
}

bool saveProjectFile(const QString& path, const ProjectData& project, QString* error) {
    QSaveFile file(path);
    const QByteArray bytes = encodeProject(project);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
