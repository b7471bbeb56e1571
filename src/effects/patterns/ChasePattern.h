#pragma once

#include "PatternField.h"
#include "PatternTarget.h"

#include <span>

// A running light: lamp i is lit when (i - k) mod p < w, k = j / s, p the spacing (or the lamps)
// and w the width; there and back, the light's first lamp goes out to n - w and back to 0.
struct ChasePattern {
    int width = 1;       // lamps
    int step = 1;        // frames per move
    int spacing = 0;     // lamps between the starts of repeated lights; 0: one light in the block
    bool bounce = false; // there and back instead of round
    bool operator==(const ChasePattern&) const = default;

    static constexpr const char* Word = "chase"; // the command line's word for it
    static constexpr const char* Name =
        "Бегущий огонь"; // what the user sees, and the undo step's name
    static constexpr bool HasDirection = true;
    static std::span<const KindField<ChasePattern>> fields();
    // Empty when the parameters fit a block of `lamps` lamps.
    PatternProblem check(int lamps) const;
    // Writes the pattern over the target's block; the parameters are taken as checked.
    void write(const PatternTarget& target) const;
};
