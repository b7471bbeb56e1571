#pragma once

#include "ProjectFile.h"
#include "ProjectSidecar.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Everything a project is, in one recovery copy: its project file and its sidecar. The copy is a
// JSON object of named parts, so that whatever a project comes to hold beyond them is one more
// part; the sidecar is carried whole, keys this version does not know included, and its paths
// are written in full, since the copy lies far from the project's folder.
struct ProjectCopy {
    ProjectData project;
    ProjectSidecar sidecar;
};

QByteArray encodeProjectCopy(const ProjectCopy& copy);
// A copy taken by a version that kept the project file alone reads as a project without
// additions. A damaged copy gives nothing and a Russian reason.
std::optional<ProjectCopy> decodeProjectCopy(const QByteArray& bytes, QString* error);
