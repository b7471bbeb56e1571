#pragma once

#include "Effect.h"
#include "EffectTools.h"

#include <QString>

// Rearrangements of a block's values, each its own step in the editor. Only the block changes,
// and only the shown channels: the hidden channels 9..16 of an 8-channel effect stay, except when
// the length changes, which takes every stored channel alike.
enum class Transform {
    Reverse,    // frames first..last in reverse order
    Mirror,     // channels in reverse order
    ShiftDown,  // channels rotated by one, the last coming first
    ShiftUp,    // channels rotated by one, the first coming last
    ShiftRight, // frames rotated by one, the last coming first
    ShiftLeft,  // frames rotated by one, the first coming last
    Invert,     // v -> 15 - v; 0 and 15 swap on the on/off types
    Brightness, // v -> min(15, (v * percent + 50) / 100), the 16-level types only
    Cascade,    // the first channel copied to the next ones, each delayed by more frames
};

inline constexpr int TransformCount = 9;

// The menu item's text without its dots, which also names the undo step.
QString transformName(Transform t);
// The command line's word: reverse, mirror, shift-down, ...
QString transformWord(Transform t);
// Whether the transform takes a number (the percentage or the delay).
bool transformTakesAmount(Transform t);
// Empty when `amount` fits the transform on an effect of this kind; otherwise a Russian
// sentence naming the parameter and its range.
QString transformProblem(Transform t, int amount, bool graded);

void applyTransform(Effect& effect, const FrameBlock& block, Transform t, int amount);

// The effect stretched or squeezed to `frames` frames: frame j of the result (counting from 0)
// takes the old frame j * old / frames, the nearest earlier one, on every stored channel.
void resampleFrames(Effect& effect, int frames);
// The same rule over frames first..last only, which become `frames` frames; the frames after them
// move along, on every stored channel.
void resampleFrames(Effect& effect, int first, int last, int frames);
