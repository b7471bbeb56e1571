#pragma once

#include <QStringList>

class QTextStream;

// `lumivor info FILE.scn`: per channel its number, point count and colour, then the point size
// and the background colour. A scene that cannot be read gives its reason and status 1.
int printSceneInfo(const QString& path, QTextStream& out, QTextStream& err);

// `lumivor render FILE.scn -o OUT.png [--levels V1,...,V16] [--grid]`: the scene's drawing area
// as the editor paints it without a background picture, optionally with one frame drawn on it.
int runRenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
