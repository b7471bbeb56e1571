#pragma once

#include "Effect.h"

#include <array>
#include <cstdint>
#include <vector>

// The editing tools of the effects editor, on the effect alone: the window hands in the block
// the user selected and repaints what changed. Channels beyond the effect's channel count (the
// hidden channels 9..16 of the 8-channel types) are never written.

// Channels and frames of an effect, both ranges inclusive.
struct FrameBlock {
    int firstChannel = 1;
    int lastChannel = 0;
    int firstFrame = 1;
    int lastFrame = 0;
    bool empty() const { return lastChannel < firstChannel || lastFrame < firstFrame; }
    bool operator==(const FrameBlock&) const = default;
};

// The part of a grid selection (rows are channels, columns frames, corners in either order)
// that lies on the channels and frames the effect shows.
FrameBlock shownBlock(const Effect& effect, int row, int col, int rowSel, int colSel);

// A tool works on the selection, or on the whole effect when just one cell is selected.
FrameBlock toolBlock(const Effect& effect, const FrameBlock& selection);

// A mouse press on a 16-gradation effect: one step up (15 wraps to 0) or down (0 wraps to 15).
uint8_t steppedValue(uint8_t value, bool up);
// A mouse press on a 2-gradation effect: 0 becomes 15, anything else 0.
uint8_t toggledValue(uint8_t value);

void fillBlock(Effect& effect, const FrameBlock& block, uint8_t value);

// The value of frame `frame` in a fade over first..last: a fade in rises from 0 to 15, a fade out
// falls from 15 to 0; the step is worked in double precision and rounded halves to even.
uint8_t fadeValue(int frame, int first, int last, bool in);
void fadeBlock(Effect& effect, const FrameBlock& block, bool in);

// Removes frames first..last; the frames after them move left to close the gap.
void deleteFrames(Effect& effect, int first, int last);
// Keeps frames 1..current and drops the rest.
void deleteToEnd(Effect& effect, int current);

// The editor's own frame clipboard: whole frames of all sixteen channels.
class FrameClipboard {
public:
    void copy(const Effect& effect, int first, int last);
    bool ClipFilled = false;
    int CopyFirst = 0;
    int CopyLast = 0;

    // Overwrites the effect's shown channels from frame `start` on with the copied frames; the
    // part of the block that would fall after the last frame is dropped, the effect never grows.
    // Gives the last frame written, or 0 when nothing was.
    int paste(Effect& effect, int start) const;
    // The copied frames of channel 1..16, CopyFirst..CopyLast.
    const std::vector<uint8_t>& frames(int channel) const { return m_frames[channel - 1]; }

private:
    std::array<std::vector<uint8_t>, Effect::Channels> m_frames; // CopyFirst..CopyLast
};
