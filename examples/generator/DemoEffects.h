#pragma once

#include "Effect.h"

#include <QString>

#include <vector>

// The demo show's effects, in the manager's order, built frame by frame the way a user would draw
// them. On/off types get only the values 0 and 15; the 16-gradation types use the whole range.
// The effects a pattern rule makes come dark, at their length, for scripts/make-examples.sh to
// write with `lumivor pattern`.
struct NamedEffect {
    QString fileName;
    Effect effect;
};

std::vector<NamedEffect> demoEffects(uint8_t type);
