#pragma once

#include "FrameEncoding.h"
#include "HandOverRing.h"

// One frame as the timing log keeps it; the times are offsets from the start of the run.
struct TimingRow {
    int pass = 0;
    int frame = 0; // frame of the track, from 1 in every pass
    double deadlineMs = 0;
    double sentMs = 0;
    FrameValues levels{};
};

// Hands rows from the output thread to the timing log's writer on another thread.
using TimingRing = HandOverRing<TimingRow>;
