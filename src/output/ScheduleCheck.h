#pragma once

#include "Schedule.h"

#include <QStringList>

// Every show of every entry opened as its run would open it, and checked as play checks it: the
// project file, each effect of its track, its music (when the device plays music) and the device
// against the project's type; a show of several projects as play opens it, with each part's
// effects and the show's music. One line per problem, naming the entry and the show; none when all
// will play.
QStringList checkSchedule(const Schedule& schedule);
