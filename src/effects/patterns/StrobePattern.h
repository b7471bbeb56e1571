#pragma once

#include "PatternField.h"
#include "PatternTarget.h"

#include <span>

// All the lamps on for a frames and off for b: lit when (j mod (a + b)) < a; alternating, the odd
// lamps a frames later.
struct StrobePattern {
    int on = 1;  // frames
    int off = 1; // frames
    bool alternate = false;
    bool operator==(const StrobePattern&) const = default;

    static constexpr const char* Word = "strobe"; // the command line's word for it
    static constexpr const char* Name =
        "Стробоскоп"; // what the user sees, and the undo step's name
    static constexpr bool HasDirection = false;
    static std::span<const KindField<StrobePattern>> fields();
    // Empty when the parameters fit a block of `lamps` lamps.
    PatternProblem check(int lamps) const;
    // Writes the pattern over the target's block; the parameters are taken as checked.
    void write(const PatternTarget& target) const;
};
