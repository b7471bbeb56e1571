#pragma once

#include <QSettings>

#include <memory>

// The settings that belong to this machine and this user, not to a show (the network output, the
// identity the program sends under). One file under the user's configuration folder, the same for
// the windows and the command line, whatever name the running application was given.
std::unique_ptr<QSettings> openProgramSettings();
QString programSettingsPath();
