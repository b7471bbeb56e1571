#pragma once

#include "LiveRun.h"
#include "Schedule.h"

// The settings of a live run for a device written with the schedule's keys (the schedule's own
// device, or a part's of a show of several projects), with the flags of the play verb; `passes`
// 0 plays on endlessly.
LiveRunSettings scheduleRunSettings(const ScheduleDevice& device, int passes);
