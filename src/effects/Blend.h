#pragma once

#include "Effect.h"
#include "EffectTools.h"

#include <QString>

#include <cstdint>
#include <functional>

// How a pattern or the palette meets what the block holds. With `old` the level there and `fresh`
// the level written:
//   Replace  fresh
//   Max      the brighter of the two
//   Add      old + fresh, held at 15
//   Lit      fresh where old is above 0, old (0) elsewhere
//   Dark     fresh where old is 0, old elsewhere
// Levels of on/off effects are only 0 and 15, and every rule keeps them so.
enum class Blend { Replace, Max, Add, Lit, Dark };
inline constexpr int BlendCount = 5;

// «Заменить», «Поверх», «Сложить», «Только горящие», «Только тёмные»
QString blendName(Blend blend);
// The command line's word: replace, max, add, lit, dark.
QString blendWord(Blend blend);

uint8_t blendValue(Blend blend, uint8_t old, uint8_t fresh);

// Runs `write` over the block and meets what it wrote with what was there before.
void writeBlended(Effect& effect, const FrameBlock& block, Blend blend,
                  const std::function<void(Effect&, const FrameBlock&)>& write);
