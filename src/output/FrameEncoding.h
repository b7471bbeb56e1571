#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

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
using RegisterWrites = std::vector<RegisterWrite>;

RegisterWrites lpt8Sequence(const FrameValues& v);
RegisterWrites lpt16Sequence(const FrameValues& v);
// Written at the start and the stop of output on both LPT devices: all lamps dark.
RegisterWrites lptResetSequence();

// The controller's frame: two zero bytes, then the sixteen values packed two to a byte.
QByteArray serialFrame(const FrameValues& v);
