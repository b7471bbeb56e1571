#pragma once

#include <QStringList>

// lumivor schedule [SCHEDULE.json] [--plan [--from YYYY-MM-DDTHH:MM[:SS]] [--days N]]: plays the
// schedule (the default one in the configuration folder when none is named) until SIGINT or
// SIGTERM, one line per event on stdout; or prints the windows it would play.
int runScheduleCommand(const QStringList& arguments);
