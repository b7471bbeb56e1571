#pragma once

#include "PatternField.h"
#include "PatternTarget.h"

#include <span>

// Lamps lit at random for a few frames at a time: one draw of mt19937 for each block of f frames
// and, inside it, each lamp in channel order; the lamp is lit for the block when the draw mod 100
// is under the density. The same seed draws the same cells on every machine.
struct TwinklePattern {
    int density = 20; // per cent of the lamps lit
    int flash = 2;    // frames a lamp stays as drawn
    uint32_t seed = 1;
    bool operator==(const TwinklePattern&) const = default;

    static constexpr const char* Word = "twinkle";  // the command line's word for it
    static constexpr const char* Name = "Мерцание"; // what the user sees, and the undo step's name
    static constexpr bool HasDirection = false;
    static std::span<const KindField<TwinklePattern>> fields();
    // Empty when the parameters fit a block of `lamps` lamps.
    PatternProblem check(int lamps) const;
    // Writes the pattern over the target's block; the parameters are taken as checked.
    void write(const PatternTarget& target) const;
};
