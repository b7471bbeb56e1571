#pragma once

#include <QStringList>

// lumivor play PROJECT.prj [--device lpt8|lpt16|com|sacn|artnet] [--repeat N | --loop]
// [--interval MS] [--at HH:MM:SS] [--lpt-base 378|278] [--com N] [--host HOST] [--universe N]
// [--address A] [--priority P] [--from F [--to G]]: the live transmission without its window,
// every pass playing track frames F..G (the whole track without them). It prints the frame
// counter as it goes; SIGINT and SIGTERM end it with the stop steps.
int runPlayCommand(const QStringList& arguments);
