#pragma once

#include "RigEngine.h"
#include "Schedule.h"

#include <QString>

// How a part of a show of several projects is shown in a list: its device in a few words
// («Сеть: sACN (E1.31): вселенная 2, адреса 1–16, 10.0.0.7»), and how it stands in a few words
// (what went wrong is the state's own text, which names the part).
QString rigDeviceText(const ScheduleDevice& device, int channels);
QString rigPartStateText(const RigPartState& state);
