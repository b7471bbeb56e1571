#pragma once

#include "FrameEncoding.h"

#include <atomic>
#include <cstdint>

// The channel test: which channels are lit, alone or all together, to find the lamps as they
// hang. The window's thread (the boxes, the keys) or the test verb changes it while the output
// thread reads the frame it makes at every tick, so the lit channels are one atomic word.
class ChannelTest {
public:
    // `channels`: the project's, 8 or 16. `level`: how bright a lit channel is, 1..15.
    ChannelTest(int channels, uint8_t level);

    int channels() const { return m_channels; }
    uint8_t level() const { return m_level; }

    // A dark channel lights alone; a lit one goes dark. Channels outside 1..channels() are
    // ignored.
    void toggle(int channel);
    void lightAll();
    void darken();
    // The lit channel steps to the next one up (`by` 1) or down (-1), round from the last to the
    // first; with none lit, the first (the last going down) lights.
    void step(int by);

    bool isLit(int channel) const;
    // The only channel lit; 0 when none or several are.
    int litChannel() const;
    // The frame that goes out now: the lit channels at the level, the others dark.
    FrameValues values() const;

private:
    uint32_t lit() const { return m_lit.load(std::memory_order_relaxed); }
    void setLit(uint32_t bits) { m_lit.store(bits, std::memory_order_relaxed); }

    int m_channels;
    uint8_t m_level;
    std::atomic<uint32_t> m_lit{0}; // bit k-1 for channel k
};
