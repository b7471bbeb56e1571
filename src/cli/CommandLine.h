#pragma once

#include <QStringList>

#include <optional>

// The headless side of the program. Returns the exit status when the arguments name a
// command-line verb (or are wrong), or nothing when the windows should start.
std::optional<int> runCommandLine(const QStringList& arguments);

// Files named on the command line for the windows to open at start: a project, an effect, a
// scene and the scene's background picture, told apart by their endings, each at most once. A scene
// named without a picture takes the picture of the same name beside it, if there is one.
struct StartFiles {
    QString project;
    QString effect;
    QString scene;
    QString picture;
};
std::optional<StartFiles> startFiles(const QStringList& arguments);

// The picture the windows put under a scene: the one of the same name beside the scene file
// (.png, .jpg, .jpeg or .bmp, the first found), or none.
QString pictureBeside(const QString& scene);
