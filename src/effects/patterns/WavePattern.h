#pragma once

#include "PatternField.h"
#include "PatternTarget.h"

#include <span>

// A triangle wave running along the lamps: at u = (j P - i T) mod TP, T the length and P the
// period, the level is L - (2L|2u - TP| + TP) / (2TP); on/off lamps are lit on its upper half.
struct WavePattern {
    int length = 0;  // lamps; 0: as many as the block has
    int period = 20; // frames
    bool operator==(const WavePattern&) const = default;

    static constexpr const char* Word = "wave";  // the command line's word for it
    static constexpr const char* Name = "Волна"; // what the user sees, and the undo step's name
    static constexpr bool HasDirection = true;
    static std::span<const KindField<WavePattern>> fields();
    // Empty when the parameters fit a block of `lamps` lamps.
    PatternProblem check(int lamps) const;
    // Writes the pattern over the target's block; the parameters are taken as checked.
    void write(const PatternTarget& target) const;
};
