#pragma once

#include <vector>

// The beats found in a piece of music: times in whole ms of the music, sorted, and those of them
// that start a bar (none where the bars could not be told).
struct FoundBeats {
    std::vector<int> beats;
    std::vector<int> bars;

    bool operator==(const FoundBeats&) const = default;
};
