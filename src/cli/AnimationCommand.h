#pragma once

#include <QString>

class QTextStream;

// `lumivor render SHOW.prj FILE.scn -o OUT.gif|OUT.mp4 [--interval MS] [--grid] [--from F]
// [--to F] [--picture FILE]`, as the render verb has read it: the options' values still as typed.
struct AnimationRequest {
    QString project;
    QString scene;
    QString output;
    QString picture;
    bool grid = false;
    QString interval;
    QString from;
    QString to;
};

// The show exported as an animation of the scene. Progress goes to stderr when stderr is a
// terminal; Ctrl+C stops the export and leaves no file. Status 1 for a refused input (nothing is
// written and a file already there stays as it was), 2 for a usage error.
int runAnimationRender(const AnimationRequest& request, QTextStream& out, QTextStream& err);
