#pragma once

#include "PatternField.h"
#include "PatternTarget.h"

#include <span>

// The lamps lit one after another, s frames each: with c' = (j / s) mod 2n lamps counted, lamp i
// is lit while filling when i <= c', and while emptying (c' >= n) when i > c' - n. Without
// emptying, lamp i is lit from frame i s on.
struct FillPattern {
    int step = 1;      // frames per lamp
    bool clear = true; // empties again once full
    bool operator==(const FillPattern&) const = default;

    static constexpr const char* Word = "fill"; // the command line's word for it
    static constexpr const char* Name =
        "Заполнение"; // what the user sees, and the undo step's name
    static constexpr bool HasDirection = true;
    static std::span<const KindField<FillPattern>> fields();
    // Empty when the parameters fit a block of `lamps` lamps.
    PatternProblem check(int lamps) const;
    // Writes the pattern over the target's block; the parameters are taken as checked.
    void write(const PatternTarget& target) const;
};
