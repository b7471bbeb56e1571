#pragma once

#include "LiveRun.h"
#include "Schedule.h"

#include <QString>

#include <optional>
#include <vector>

class RigDocument;

// Where one part of a show of several projects goes out.
struct RigPartOutput {
    ScheduleDevice device;    // the part's device keys as read, defaults filled in
    LiveRunSettings settings; // its run: one pass, the show's interval, no music of its own
    int channels = 8;         // what its project's type sends: 8 or 16
};

struct RigOutputs {
    std::vector<RigPartOutput> parts; // in the order of the show's file
    // With two or more sACN universes among the parts: the universe whose synchronisation packet
    // ends every frame, the first free one after the parts' (also set in the sACN parts'
    // settings); else 0.
    int syncUniverse = 0;
};

// Every part's device read and checked as a run of it would be (the device against the part's
// project, the show's interval, the network's settings), and no two parts on one device and
// channels: one serial port, one parallel port, or overlapping slots of one universe of one
// protocol at one receiver (a part without a host sends to every receiver of its universe). The
// first problem is told naming the part, and for a clash both parts.
std::optional<RigOutputs> rigOutputs(const RigDocument& rig, QString* error);

// The default synchronisation universe for the sACN universes in use: one above the highest,
// or the lowest free one when the highest is the last there is; 0 for fewer than two.
int rigSyncUniverse(const std::vector<int>& sacnUniverses);
