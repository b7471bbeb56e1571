#include "ChannelTest.h"

#include <algorithm>
#include <bit>

ChannelTest::ChannelTest(int channels, uint8_t level)
    : m_channels(std::clamp(channels, 1, 16)), m_level(std::clamp<uint8_t>(level, 1, 15)) {}

void ChannelTest::toggle(int channel) {
    if (channel < 1 || channel > m_channels) {
        return;
    }
    const uint32_t bit = 1u << (channel - 1);
    setLit(lit() & bit ? lit() & ~bit : bit);
}

void ChannelTest::lightAll() {
    setLit((1u << m_channels) - 1);
}

void ChannelTest::darken() {
    setLit(0);
}

void ChannelTest::step(int by) {
    const uint32_t bits = lit();
    int next = 0;
    if (bits == 0) {
        next = by > 0 ? 1 : m_channels;
    } else {
        // From the lowest lit channel, so that the step from «Все» begins at the edge.
        const int from = std::countr_zero(bits) + 1;
        next = (from - 1 + (by > 0 ? 1 : m_channels - 1)) % m_channels + 1;
    }
    setLit(1u << (next - 1));
}

bool ChannelTest::isLit(int channel) const {
    return channel >= 1 && channel <= m_channels && (lit() >> (channel - 1)) & 1u;
}

int ChannelTest::litChannel() const {
    const uint32_t bits = lit();
    return std::has_single_bit(bits) ? std::countr_zero(bits) + 1 : 0;
}

FrameValues ChannelTest::values() const {
    FrameValues v{};
    const uint32_t bits = lit();
    for (int k = 0; k < m_channels; ++k) {
        v[size_t(k)] = (bits >> k) & 1u ? m_level : 0;
    }
    return v;
}
