#pragma once

#include <QStringList>

class QTextStream;

// `lumivor info FILE.scn`: per channel its number, point count and colour, then the point size
// and the background colour. A scene that cannot be read gives its reason and status 1.
int printSceneInfo(const QString& path, QTextStream& out, QTextStream& err);

// `lumivor render FILE.scn -o OUT.png|OUT.jpg|OUT.bmp [--levels V1,...,V16] [--grid]
// [--picture FILE]`: the scene's drawing area as the editor paints it, on its background picture
// (FILE, or the picture of the same name beside the scene), optionally with one frame drawn on it.
// The output's ending chooses the image format; any other ending is a usage error.
int runRenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
