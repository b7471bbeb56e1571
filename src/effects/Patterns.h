#pragma once

#include "Effect.h"
#include "EffectTools.h"
#include "PatternField.h"
#include "PatternKinds.h"

#include <QString>

#include <vector>

// Patterns written over a block in one step: each kind (in `patterns/`, listed in PatternKinds)
// is an exact rule of whole numbers, so the same parameters give the same cells on every
// machine. These reach a kind by its place, for the dialog, the verb and the settings.

// What the user sees and the undo step is named by: «Бегущий огонь», «Волна», ...
QString patternName(int kind);
// The command line's word for it: chase, wave, twinkle, strobe, fill.
QString patternWord(int kind);
// Whether the kind uses the direction.
bool patternHasDirection(int kind);

// The level every kind shares.
extern const PatternField PatternLevel;

// The kind's own fields, in the order the dialog shows them, and their values in `params`.
std::vector<PatternField> patternFields(int kind);
long long patternValue(const PatternParams& params, int kind, int field);
void setPatternValue(PatternParams& params, int kind, int field, long long value);

// Empty when the parameters of the chosen kind fit a block of `lamps` lamps; otherwise a Russian
// sentence naming the parameter and its range, and in `flag` the command line's name of it.
QString patternProblem(const PatternParams& params, int lamps, QString* flag = nullptr);

// Writes the pattern over the block. The parameters are taken as checked by patternProblem.
void writePattern(Effect& effect, const FrameBlock& block, const PatternParams& params);
