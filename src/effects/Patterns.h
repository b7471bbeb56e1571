#pragma once

#include "Blend.h"
#include "Effect.h"
#include "EffectTools.h"

#include <QString>

#include <array>
#include <cstdint>

class QSettings;

// Patterns written over a block in one step: each is an exact rule of whole numbers, so the same
// parameters give the same cells on every machine. Inside the block the lamps are numbered
// i = 0..n-1 in channel order (reversed when the direction is up, for the kinds that have one)
// and the frames j = 0..m-1; a lit lamp takes the level, an unlit one 0, and nothing outside the
// block changes.
enum class PatternKind { Chase, Wave, Twinkle, Strobe, Fill };
inline constexpr int PatternKindCount = 5;

// What the user sees and the undo step is named by: «Бегущий огонь», «Волна», ...
QString patternName(PatternKind kind);
// The command line's word for it: chase, wave, twinkle, strobe, fill.
QString patternWord(PatternKind kind);

// Every kind's parameters side by side, so that switching kinds in the dialog keeps each one's
// last values. A 0 in `spacing` or `length` stands for the number of lamps of the block.
struct PatternParams {
    PatternKind kind = PatternKind::Chase;
    int level = 15; // 1..15, the 16-level types only; an on/off effect always lights with 15
    bool up = false;
    // running light
    int width = 1;   // 1..16
    int step = 1;    // frames per move, 1..1000
    int spacing = 0; // lamps between the starts of repeated lights, width..64
    bool bounce = false;
    // wave
    int length = 0;  // lamps, 1..64
    int period = 20; // frames, 2..1000
    // twinkle
    int density = 20; // per cent, 1..100
    int flash = 2;    // frames, 1..100
    uint32_t seed = 1;
    // strobe
    int on = 1;  // frames, 1..100
    int off = 1; // frames, 0..100
    bool alternate = false;
    // fill
    int fillStep = 1; // frames per lamp, 1..1000
    bool clear = true;
    // how the pattern meets what the block holds
    Blend blend = Blend::Replace;

    bool operator==(const PatternParams&) const = default;
};

// The ranges of the parameters, inclusive.
struct PatternRange {
    int low;
    int high;
};
namespace PatternLimits {
inline constexpr PatternRange Level{1, 15};
inline constexpr PatternRange Width{1, 16};
inline constexpr PatternRange Step{1, 1000};
inline constexpr int MaxSpacing = 64; // and at least the width
inline constexpr PatternRange Length{1, 64};
inline constexpr PatternRange Period{2, 1000};
inline constexpr PatternRange Density{1, 100};
inline constexpr PatternRange Flash{1, 100};
inline constexpr PatternRange On{1, 100};
inline constexpr PatternRange Off{0, 100};
} // namespace PatternLimits

// Whether the kind uses the direction (the running light, the wave and the fill).
bool patternHasDirection(PatternKind kind);

// Empty when the parameters fit a block of `lamps` lamps; otherwise a Russian sentence naming
// the parameter and its range, and in `flag` the command line's name of the parameter.
QString patternProblem(const PatternParams& params, int lamps, QString* flag = nullptr);

// Writes the pattern over the block. The parameters are taken as checked by patternProblem.
void writePattern(Effect& effect, const FrameBlock& block, const PatternParams& params);

// A tool works on the selection, or on the whole effect when just one cell is selected.
FrameBlock toolBlock(const Effect& effect, const FrameBlock& selection);

// The last parameters, kept in the program's settings; missing or damaged values come back as
// their defaults.
PatternParams readPatternParams(const QSettings& settings);
void writePatternParams(QSettings& settings, const PatternParams& params);

// Each kind's own level and direction: switching kinds brings back the ones last used with that
// kind.
struct KindLook {
    int level = 15;
    bool up = false;
    bool operator==(const KindLook&) const = default;
};
using KindLooks = std::array<KindLook, PatternKindCount>;
KindLooks readKindLooks(const QSettings& settings);
void writeKindLooks(QSettings& settings, const KindLooks& looks);
