#pragma once

#include "Effect.h"
#include "EffectTools.h"

#include <string>
#include <vector>

// Cells as tests write them by hand: one hex digit a frame, "0f7" for 0, 15 and 7.
inline std::string cellRow(const Effect& e, int channel, int first, int last) {
    std::string row;
    for (int f = first; f <= last; ++f) {
        row += "0123456789abcdef"[e.value(channel, f) & 15];
    }
    return row;
}

// The rows of a block, channel by channel.
inline std::vector<std::string> cellRows(const Effect& e, const FrameBlock& b) {
    std::vector<std::string> rows;
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        rows.push_back(cellRow(e, c, b.firstFrame, b.lastFrame));
    }
    return rows;
}
