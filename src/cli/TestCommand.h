#pragma once

#include <QStringList>

// lumivor test PROJECT.prj --device … [--channel N | --all] [--level L] [--interval MS]: the
// transmission dialog's channel test without its window. The channel (or every channel) lights
// until SIGINT or SIGTERM, then the stop steps darken the lamps, and the status is 0.
int runTestCommand(const QStringList& arguments);
