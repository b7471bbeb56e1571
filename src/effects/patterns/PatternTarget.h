#pragma once

#include "Effect.h"
#include "EffectTools.h"

#include <cstdint>
#include <span>

// Where a kind draws. Inside the block the lamps are numbered i = 0..n-1 in channel order
// (reversed when the direction is up, for the kinds that have one) and the frames j = 0..m-1; a
// lit lamp takes the level, an unlit one 0, and nothing outside the block changes.
struct PatternTarget {
    Effect& effect;
    FrameBlock block;
    uint8_t level; // 15 on an on/off effect, whatever the user chose
    bool graded;   // the effect has 16 levels
    bool up;       // the lamps are numbered from the last channel

    int lamps() const { return block.lastChannel - block.firstChannel + 1; }
    int frames() const { return block.lastFrame - block.firstFrame + 1; }

    // Calls draw(i, run) for every lamp, `run` being lamp i's frames j = 0..m-1.
    template <typename Draw> void eachLamp(Draw draw) const {
        for (int c = block.firstChannel; c <= block.lastChannel; ++c) {
            const int i = up ? block.lastChannel - c : c - block.firstChannel;
            draw(i, effect.run(c, block.firstFrame, block.lastFrame));
        }
    }
};

// The remainder taken as 0..m-1, also for a negative a.
constexpr long long floorMod(long long a, long long m) {
    const long long r = a % m;
    return r < 0 ? r + m : r;
}
