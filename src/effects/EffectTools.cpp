#include "EffectTools.h"

#include "NumberText.h"

#include <algorithm>

FrameBlock shownBlock(const Effect& effect, int row, int col, int rowSel, int colSel) {
    FrameBlock b;
    b.firstChannel = std::max(1, std::min(row, rowSel));
    // A selection wholly past the effect ends up with first above last, which empty() reports:
    // rows 9 to 12 on 8 channels give 9..8.
    b.lastChannel = std::min<int>(effect.ChannelCount(), std::max(row, rowSel));
    b.firstFrame = std::max(1, std::min(col, colSel));
    b.lastFrame = std::min<int>(effect.FrameCount(), std::max(col, colSel));
    return b;
}

FrameBlock toolBlock(const Effect& effect, const FrameBlock& selection) {
    const bool single = selection.firstChannel == selection.lastChannel &&
                        selection.firstFrame == selection.lastFrame;
    if (single) {
        return {1, effect.ChannelCount(), 1, effect.FrameCount()};
    }
    return selection;
}

uint8_t steppedValue(uint8_t value, bool up) {
    if (up) {
        return value >= Effect::MaxValue ? 0 : value + 1;
    }
    return value == 0 || value > Effect::MaxValue ? Effect::MaxValue : value - 1;
}

uint8_t toggledValue(uint8_t value) {
    return value == 0 ? Effect::MaxValue : 0;
}

void fillBlock(Effect& effect, const FrameBlock& block, uint8_t value) {
    for (int c = block.firstChannel; c <= block.lastChannel; ++c) {
        for (int f = block.firstFrame; f <= block.lastFrame; ++f) {
            effect.setValue(c, f, value);
        }
    }
}

uint8_t fadeValue(int frame, int first, int last, bool in) {
    const int d = last - first;
    // A block of one frame has no distance to divide by; there a fade in gives 15 and a fade out
    // 0. Over frames 1..4 the step is 5, so a fade in gives 0, 5, 10, 15.
    const double step = d == 0 ? 15.0 : 15.0 / d;
    const double v = in ? 15.0 - step * (last - frame) : step * (last - frame);
    return static_cast<uint8_t>(roundHalfEven(v));
}

void fadeBlock(Effect& effect, const FrameBlock& block, bool in) {
    // Every channel of the block gets the same run of values.
    std::vector<uint8_t> run;
    run.reserve(static_cast<size_t>(std::max(0, block.lastFrame - block.firstFrame + 1)));
    for (int f = block.firstFrame; f <= block.lastFrame; ++f) {
        run.push_back(fadeValue(f, block.firstFrame, block.lastFrame, in));
    }
    for (int c = block.firstChannel; c <= block.lastChannel; ++c) {
        for (int f = block.firstFrame; f <= block.lastFrame; ++f) {
            effect.setValue(c, f, run[static_cast<size_t>(f - block.firstFrame)]);
        }
    }
}

void deleteFrames(Effect& effect, int first, int last) {
    first = std::max(first, 1);
    last = std::min<int>(last, effect.FrameCount());
    if (last < first) {
        return;
    }
    const int gap = last - first + 1;
    for (int c = 1; c <= effect.ChannelCount(); ++c) {
        // Going upwards reads each frame before it is overwritten: deleting 2..3 of 6 moves 4, 5,
        // 6 to 2, 3, 4. Only then may the tail be cut.
        for (int f = last + 1; f <= effect.FrameCount(); ++f) {
            effect.setValue(c, f - gap, effect.value(c, f));
        }
    }
    effect.resize(static_cast<int16_t>(effect.FrameCount() - gap));
}

void deleteToEnd(Effect& effect, int current) {
    if (current >= 0 && current < effect.FrameCount()) {
        effect.resize(static_cast<int16_t>(current));
    }
}

void FrameClipboard::copy(const Effect& effect, int first, int last) {
    first = std::max(first, 1);
    last = std::min<int>(last, effect.FrameCount());
    // An empty range leaves the earlier clipboard contents in place.
    if (last < first) {
        return;
    }
    for (int c = 1; c <= Effect::Channels; ++c) {
        std::vector<uint8_t>& frames = m_frames[c - 1];
        frames.resize(static_cast<size_t>(last - first + 1));
        for (int f = first; f <= last; ++f) {
            frames[static_cast<size_t>(f - first)] = effect.value(c, f);
        }
    }
    CopyFirst = first;
    CopyLast = last;
    ClipFilled = true;
}

int FrameClipboard::paste(Effect& effect, int start) const {
    if (!ClipFilled || start < 1 || start > effect.FrameCount()) {
        return 0;
    }
    // Frames 3..5 pasted at 9 of 10 would end at 11; the end becomes 10 and the third copied frame
    // is left out.
    const int end = std::min<int>(start + (CopyLast - CopyFirst), effect.FrameCount());
    for (int f = start; f <= end; ++f) {
        for (int c = 1; c <= effect.ChannelCount(); ++c) {
            effect.setValue(c, f, m_frames[c - 1][static_cast<size_t>(f - start)]);
        }
    }
    return end;
}
