#pragma once

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

// How one frame of sixteen channel values (channel 1 first, 0..15) goes out to a device.
using FrameValues = std::array<uint8_t, 16>;

// On/off devices light a channel only at full brightness.
inline bool isOn(uint8_t value) {
    return value == 15;
}
// Bit k-1 for channel k of the eight channels from `first` (1 or 9).
uint8_t channelBits(const FrameValues& v, int first);

// One register write: the offset from the LPT base (0 data, 2 control) and the byte.
struct RegisterWrite {
    uint16_t offset;
    uint8_t value;
    bool operator==(const RegisterWrite&) const = default;
};
// The writes of a frame or of the reset, five at most, held in place: a frame on its way to the
// board costs no allocation.
class RegisterWrites {
public:
    using value_type = RegisterWrite;
    using const_iterator = const RegisterWrite*;
    using iterator = const_iterator;

    RegisterWrites(std::initializer_list<RegisterWrite> writes)
        : m_size(std::min(writes.size(), Capacity)) {
        std::copy_n(writes.begin(), m_size, m_writes.begin());
    }
    const_iterator begin() const { return m_writes.data(); }
    const_iterator end() const { return m_writes.data() + m_size; }
    size_t size() const { return m_size; }
    bool operator==(const RegisterWrites& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    static constexpr size_t Capacity = 5;
    std::array<RegisterWrite, Capacity> m_writes{};
    size_t m_size = 0;
};

RegisterWrites lpt8Sequence(const FrameValues& v);
RegisterWrites lpt16Sequence(const FrameValues& v);
// Written at the start and the stop of output on both LPT devices: all lamps dark.
RegisterWrites lptResetSequence();

// The controller's frame: two zero bytes, then the sixteen values packed two to a byte. A fixed
// array: a frame on its way costs no allocation.
using SerialFrame = std::array<char, 10>;
SerialFrame serialFrame(const FrameValues& v);
