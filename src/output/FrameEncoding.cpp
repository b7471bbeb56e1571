#include "FrameEncoding.h"

#include "MainModule.h"

uint8_t channelBits(const FrameValues& v, int first) {
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        if (isOn(v[static_cast<size_t>(first - 1 + k)])) {
            bits |= static_cast<uint8_t>(1u << k);
        }
    }
    return bits;
}

namespace {
// The data register holds channels 1..8 while the control register is at 2 and channels 9..16
// while it is at 1; the sequence always leaves the control register at 3.
RegisterWrites twoByteSequence(uint8_t low, uint8_t high) {
    return {{0, low}, {2, 2}, {0, high}, {2, 1}, {2, 3}};
}
} // namespace

RegisterWrites lpt8Sequence(const FrameValues& v) {
    return {{0, channelBits(v, 1)}};
}

RegisterWrites lpt16Sequence(const FrameValues& v) {
    return twoByteSequence(channelBits(v, 1), channelBits(v, 9));
}

RegisterWrites lptResetSequence() {
    return twoByteSequence(0, 0);
}

SerialFrame serialFrame(const FrameValues& v) {
    SerialFrame out{};
    for (size_t k = 0; k < v.size(); k += 2) {
        out[2 + k / 2] = static_cast<char>(PackNibbles(v[k], v[k + 1]));
    }
    return out;
}
