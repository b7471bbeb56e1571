#pragma once

#include <QStringList>

// lumivor firmware PROJECT.prj -o OUT.bin [--simple | --controller] [--speed 20|10|5]: the image
// the firmware dialog builds for the project. `arguments` are those after the verb.
int runFirmwareCommand(const QStringList& arguments);
